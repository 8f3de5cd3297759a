// Meshes and lines in their vertex colours: no lighting, opaque, depth tested and written. Closed
// meshes are wound counter-clockwise as seen from outside, so the faces clockwise on the screen
// (their insides) are culled.
technique VertexColor
{
	pass p0
	{
		Lighting = false;
		AlphaBlendEnable = false;
		ZEnable = true;
		ZWriteEnable = true;
		ZFunc = LessEqual;
		CullMode = CW;
		ColorOp[0] = SelectArg1;
		ColorArg1[0] = Diffuse;
		AlphaOp[0] = SelectArg1;
		AlphaArg1[0] = Diffuse;
		ColorOp[1] = Disable;
		AlphaOp[1] = Disable;
	}
}
