// Points as sprites of a fixed size in pixels, whatever their distance: diffuseTexture across each
// sprite, tinted by the vertex colour and blended by its alpha. Depth tested, not written, so that
// sprites overlapping each other all show.
texture diffuseTexture;
float pointSize = 16;

technique PointSprites
{
	pass p0
	{
		Lighting = false;
		PointSpriteEnable = true;
		PointSize = <pointSize>;
		AlphaBlendEnable = true;
		SrcBlend = SrcAlpha;
		DestBlend = InvSrcAlpha;
		ZEnable = true;
		ZWriteEnable = false;
		ZFunc = LessEqual;
		CullMode = None;
		Texture[0] = <diffuseTexture>;
		TexCoordIndex[0] = PointSprite;
		MinFilter[0] = Linear;
		MagFilter[0] = Linear;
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
