// Lit surfaces: the render system's three fixed directional lights on the vertex colour, which is
// the diffuse and the ambient colour (white on a mesh without colours), with the fixed material's
// faint white highlight. Opaque, depth tested and written, and both sides of every face drawn, for
// open surfaces such as the fabric; a face seen from behind takes only the light from behind and
// the ambient light.
technique Blinn3LightsNoCull
{
	pass p0
	{
		Lighting = true;
		ColorVertex = true;
		DiffuseMaterialSource = Color1;
		AmbientMaterialSource = Color1;
		SpecularMaterialSource = Material;
		EmissiveMaterialSource = Material;
		AlphaBlendEnable = false;
		ZEnable = true;
		ZWriteEnable = true;
		ZFunc = LessEqual;
		CullMode = None;
		ColorOp[0] = SelectArg1;
		ColorArg1[0] = Diffuse;
		AlphaOp[0] = SelectArg1;
		AlphaArg1[0] = Diffuse;
		ColorOp[1] = Disable;
		AlphaOp[1] = Disable;
	}
}
