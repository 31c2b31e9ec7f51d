# Test registration for the Windows build, whose test programs run under
# Wine: listing a program's tests may have to wait while the first program
# of a build creates the Wine prefix, far longer than the 5 s GoogleTest
# allows by default. Included after GoogleTest.
include_guard(GLOBAL)

function(gtest_discover_tests target)
    _gtest_discover_tests(${target} DISCOVERY_TIMEOUT 300 ${ARGN})
endfunction()
