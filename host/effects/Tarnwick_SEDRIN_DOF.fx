# The depth-of-field plug-in's companion effect as the host sees it. The
# effect names its uniforms its own way; the plug-in binds them through their
# "source" annotations. sedrin_pass.cpp does the pixel work.
uniform float SedrinBlurRadius = 1 source="QZIGCS_BLUR_RADIUS"
uniform float SedrinAspectRatio = 1 source="QZIGCS_ANAMORPH_RATIO"
uniform float SedrinFocusDelta = 0 source="QZIGCS_FOCUS_DELTA_RATIO"
uniform uint SedrinState = 0 source="QZIGCS_STATE"
uniform float2 SedrinSampleOffset = 0, 0 source="QZIGCS_SAMPLE_OFFSET"
uniform float SedrinBlendWeight = 0 source="QZIGCS_BLEND_WEIGHT"
uniform bool SedrinBlendThis = 0 source="QZIGCS_BLEND_THIS"
uniform uint SedrinSampleIndex = 0 source="QZIGCS_SAMPLE_IDX"
uniform float SedrinFieldOfView = 0 source="QZIGCS_FOV"
uniform float SedrinBokehIntensity = 0.7 source="QZIGCS_BOKEH_INTENSITY"
uniform float SedrinBokehGamma = 0.5 source="QZIGCS_BOKEH_GAMMA"
uniform float SedrinBokehColor = 0.5 source="QZIGCS_BOKEH_COLOR_INTENSITY"
uniform bool SedrinChromaticOn = 0 source="QZIGCS_CA_ENABLED"
uniform int SedrinChromaticType = 0 source="QZIGCS_CA_TYPE"
uniform float SedrinChromaticStrength = 0 source="QZIGCS_CA_STRENGTH"
uniform bool SedrinAstigmatismOn = 0 source="QZIGCS_ASTIGMATISM_ENABLED"
uniform float SedrinAstigmatismStrength = 0 source="QZIGCS_ASTIGMATISM_STRENGTH"
uniform bool SedrinCatEyeOn = 0 source="QZIGCS_CATEYE_ENABLED"
uniform float SedrinCatEyeRadius = 1 source="QZIGCS_CATEYE_RADIUS"
uniform float SedrinCatEyeOnset = 0.3 source="QZIGCS_CATEYE_START"
uniform float SedrinCatEyeStrength = 0.7 source="QZIGCS_CATEYE_STRENGTH"
uniform bool SedrinCatEyeNoDarkening = 0 source="QZIGCS_CATEYE_NO_VIGN"
uniform bool SedrinSphericalOn = 0 source="QZIGCS_SPHABB_ENABLED"
uniform float SedrinSphericalCurve = 1 source="QZIGCS_SPHABB_CURVE"
uniform float SedrinSphericalStrength = 0.7 source="QZIGCS_SPHABB_STRENGTH"
# Read by no plug-in: one without a source, one whose source none knows.
uniform bool SedrinShowStackWeight = 0
uniform float SedrinExposureBias = 0 source="QZIGCS_EXPOSURE_BIAS"
texture SedrinStackTex 1280 720 rgba16
texture SedrinCarriedTex 1 1 rgba32f
technique Tarnwick_SedrinDOF
