// Text: the glyph atlas's coverage as alpha, tinted by the vertex colour.
texture glyphs;

technique Text
{
	pass p0
	{
		Lighting = false;
		AlphaBlendEnable = true;
		SrcBlend = SrcAlpha;
		DestBlend = InvSrcAlpha;
		AlphaTestEnable = true;
		AlphaFunc = Greater;
		AlphaRef = 0;
		ZEnable = false;
		ZWriteEnable = false;
		CullMode = None;
		Texture[0] = <glyphs>;
		MinFilter[0] = Point;
		MagFilter[0] = Point;
		AddressU[0] = Clamp;
		AddressV[0] = Clamp;
		ColorOp[0] = Modulate;
		ColorArg1[0] = Texture;
		ColorArg2[0] = Diffuse;
		AlphaOp[0] = Modulate;
		AlphaArg1[0] = Texture;
		AlphaArg2[0] = Diffuse;
		ColorOp[1] = Disable;
		AlphaOp[1] = Disable;
	}
}
