# Warnings and sanitizers for every target of the project. Warnings are
# errors in every build (a compiler's false positive is silenced where it
# occurs, with a comment saying why); third-party sources opt out with -w.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
option(ADDONS_WERROR "Treat warnings as errors" ON)
if(ADDONS_WERROR)
    add_compile_options(-Werror)
endif()

if(ADDONS_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ADDONS_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
