# The LUT manager's companion effect as the host sees it. The plug-in selects
# the LUT through the four uniforms and binds the selected atlas image to the
# texture semantic TARN_MOSAIK; mosaik_pass.cpp does the pixel work.
uniform int MOSAIK_ATLAS_IDX = 0
uniform uint MOSAIK_ATLAS_TILE_SIZE = 32
uniform uint MOSAIK_ATLAS_TILE_AMT = 32
uniform uint2 MOSAIK_SOURCE_ATLAS = 0, 0
texture MosaikAtlasTex 1024 32 rgba8 semantic=TARN_MOSAIK
technique Tarnwick_Mosaik
