#pragma once
// The effect that draws the statistics display's bars: vertex colours blended over the frame
// without depth. The display writes it to the data folder when it is missing or different.
namespace Varnoth::Kelm {

inline constexpr char kSimpleBarEffectPath[] = "Dat/Shaders/SimpleBar.fx";
inline constexpr char kSimpleBarEffectText[] =
    "technique SinglePass\n{\n\tpass p0\n\t{\n\t\t// Vertex Color\n\t\tColorVertex = true;\n"
    "\t\tDiffuseMaterialSource = Color1;\n\t\tLighting = false;\n\t\tAlphaBlendEnable = true;\n"
    "\t\tSrcBlend = SrcAlpha;\n\t\tDestBlend = InvSrcAlpha;\n\t\tAlphaFunc = Greater;\n\t\tAlphaRef = 0;\n"
    "\t\tAlphaTestEnable = true;\n\t\tFillMode = Solid;\n\t\tZEnable\t     = false;\n\t\tZWriteEnable = false;\n"
    "\t\tCullMode = None;\n\t\tColorOp[0]   = SelectArg1;\n\t\tColorArg1[0] = Diffuse;\n\t\tAlphaOp[0]   = SelectArg1;\n"
    "\t\tAlphaArg1[0] = Diffuse;\n\t\t// Disable all subsequent stages\n\t\tColorOp[1]   = Disable;\n"
    "\t\tAlphaOp[1]   = Disable;\n\t}\n}";

}  // namespace Varnoth::Kelm
