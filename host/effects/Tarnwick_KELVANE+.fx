# The grading plug-in's companion effect as the simulator sees it: every
# uniform the plug-in mirrors, with the plug-in's defaults as initial values,
# the textures it writes, reads back and shows, and both techniques.

# Mode and scope selections
uniform bool EXT_BW_ENABLE = false
uniform int EXT_SCOPE_MODE = 1
uniform int EXT_SCOPE_MODE_MONOCHROME = 0
uniform int EXT_CURVES_MODE = 3

# Stage bypasses
uniform bool E_BYPASS_WHITEBALANCE = false
uniform bool E_BYPASS_EXPOSURE = false
uniform bool E_BYPASS_HDR = false
uniform bool E_BYPASS_CURVES = false
uniform bool E_BYPASS_SPLITTONE = false
uniform bool E_BYPASS_COLORISTA = false

# Tweaks
uniform float E_TEMP = 6500
uniform float E_TINT = 0
uniform float E_EXPOSURE = 0
uniform float E_CONTRAST = 0
uniform float E_GAMMA = 0
uniform float E_FILMICGAMMA = 0
uniform float E_SATURATION = 0
uniform float E_VIBRANCE = 0
uniform float E_SHADOWS = 0
uniform float E_DARKS = 0
uniform float E_LIGHTS = 0
uniform float E_HIGHLIGHTS = 0

# Split toning
uniform float E_SHADOWS_HUE = 0
uniform float E_MIDTONES_HUE = 0
uniform float E_HIGHLIGHTS_HUE = 0
uniform float E_SHADOWS_SAT = 0
uniform float E_MIDTONES_SAT = 0
uniform float E_HIGHLIGHTS_SAT = 0

# Hue bands: hue (fraction of a turn), saturation shift, lightness shift
uniform float3 E_COLORISTA_HSL_RED_V2 = 0, 0, 0
uniform float3 E_COLORISTA_HSL_ORANGE_V2 = 0.083333336, 0, 0
uniform float3 E_COLORISTA_HSL_YELLOW_V2 = 0.16666667, 0, 0
uniform float3 E_COLORISTA_HSL_GREEN_V2 = 0.33333334, 0, 0
uniform float3 E_COLORISTA_HSL_CYAN_V2 = 0.5, 0, 0
uniform float3 E_COLORISTA_HSL_BLUE_V2 = 0.6666667, 0, 0
uniform float3 E_COLORISTA_HSL_PURPLE_V2 = 0.75, 0, 0
uniform float3 E_COLORISTA_HSL_MAGENTA_V2 = 0.8333333, 0, 0

# Monochrome colour prefilter
uniform float E_BW_PRE_HUE = 0
uniform float E_BW_PRE_SAT = 0

# Tone curves: node count {count, 1, 0, 0} and packed nodes {(X << 8) | Y, 0, 0, 0};
# every curve starts as the straight line through (0, 0) and (1, 1)
uniform uint4 EXT_CURVES_NODE_COUNT_RGB = 2, 1, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB0 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB1 = 65535, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB2 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB3 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB4 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB5 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB6 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB7 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB8 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_RGB9 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COUNT_R = 2, 1, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R0 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R1 = 65535, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R2 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R3 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R4 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R5 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R6 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R7 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R8 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_R9 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COUNT_G = 2, 1, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G0 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G1 = 65535, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G2 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G3 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G4 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G5 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G6 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G7 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G8 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_G9 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COUNT_B = 2, 1, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B0 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B1 = 65535, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B2 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B3 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B4 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B5 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B6 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B7 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B8 = 0, 0, 0, 0
uniform uint4 EXT_CURVES_NODE_COORDS_B9 = 0, 0, 0, 0

# Written by the plug-in (curves), read back by it (histogram), shown by its
# window (scope picture, frame before grading); see host/README.md for what
# the simulator draws into them
texture KelvanePlusCurvesLUTTex 256 1 rgba8
texture API_TEX_HISTOGRAM_TITLE 256 1 rgba32f
texture API_TEX_SCOPE_TITLE 256 256 rgba8
texture KelvanePlusBackbufferClone 1280 720 rgba8

technique Tarnwick_KelvanePlus
technique Tarnwick_KelvanePlusHistogram
