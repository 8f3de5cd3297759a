// As VertexColor.fx, blended by the vertex colour's alpha: depth tested and written, the faces
// clockwise on the screen culled.
technique VertexColorAlpha
{
	pass p0
	{
		Lighting = false;
		AlphaBlendEnable = true;
		SrcBlend = SrcAlpha;
		DestBlend = InvSrcAlpha;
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
