// The one copy of the image decoder in each plug-in: PNG for the embedded
// pictures, PNG and BMP for LUT files (read from disk, so stdio stays in).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb_image.h>
