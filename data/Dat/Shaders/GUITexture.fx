// GUI quads showing a texture as it is, opaque.
texture bitmap;

technique Textured
{
	pass p0
	{
		Lighting = false;
		AlphaBlendEnable = false;
		ZEnable = false;
		ZWriteEnable = false;
		CullMode = None;
		Texture[0] = <bitmap>;
		MinFilter[0] = Point;
		MagFilter[0] = Point;
		AddressU[0] = Clamp;
		AddressV[0] = Clamp;
		ColorOp[0] = SelectArg1;
		ColorArg1[0] = Texture;
		AlphaOp[0] = SelectArg1;
		AlphaArg1[0] = Texture;
		ColorOp[1] = Disable;
		AlphaOp[1] = Disable;
	}
}
