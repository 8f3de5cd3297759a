// GUI quads of one flat colour: the user's uiColor, blended by its alpha.
dword uiColor = 0xFFFFFFFF;

technique Solid
{
	pass p0
	{
		Lighting = false;
		AlphaBlendEnable = true;
		SrcBlend = SrcAlpha;
		DestBlend = InvSrcAlpha;
		ZEnable = false;
		ZWriteEnable = false;
		CullMode = None;
		TextureFactor = <uiColor>;
		ColorOp[0] = SelectArg1;
		ColorArg1[0] = TFactor;
		AlphaOp[0] = SelectArg1;
		AlphaArg1[0] = TFactor;
		ColorOp[1] = Disable;
		AlphaOp[1] = Disable;
	}
}
