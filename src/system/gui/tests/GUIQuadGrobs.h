#pragma once
// GUI grobs for the render tests, written as grob files: grobs drawing through "soRepresentation"
// (the render object) and through "ControlForms.soRepresentationNormal" (a quad representation),
// a panel of the test's own that places its children from an origin it is given, and the render
// object a grob holds.
#include <string>

#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/IGrob.h"
#include "WexelTestSupport.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGUIRenderObject.h"

namespace WexelTesting {

// Base units.
struct Place {
  float x, y, width, height;
};

inline std::string Floats(std::initializer_list<float> values) {
  std::string text;
  for (float value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
  return text;
}

// What every GUI grob has: its place and the four flags.
inline std::string GUIGrobProperties(const Place& place) {
  return R"(  <P n="p3Position" t="p3" v=")" + Floats({place.x, place.y, 0}) + R"("/>
  <P n="qOrientation" t="q" v="0 0 0 1"/>
  <P n="LocalState.bVisible" t="b" v="true"/>
  <P n="LocalState.bTransparent" t="b" v="false"/>
  <P n="LocalState.bSelectable" t="b" v="true"/>
  <P n="LocalState.bDisabled" t="b" v="false"/>
)";
}

// A grob drawing through its render object, whose properties the <P> elements of `look` set.
inline std::string RepresentationGrob(const Place& place, const std::string& look) {
  return "<Grob name=\"Quad\">\n" + GUIGrobProperties(place) + R"(  <P n="fWidth" t="f" v=")" +
         Floats({place.width}) + R"("/>
  <P n="fHeight" t="f" v=")" + Floats({place.height}) + R"("/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject">)" + look + R"(</Object>
</Grob>)";
}

// A grob drawing through its normal quad representation, whose material is the element `shader`.
inline std::string ControlFormsGrob(const Place& place, const std::string& shader) {
  return "<Grob name=\"Control\">\n" + GUIGrobProperties(place) + R"(  <P n="ControlSize.fHScale" t="f" v=")" +
         Floats({place.width}) + R"("/>
  <P n="ControlSize.fVScale" t="f" v=")" + Floats({place.height}) + R"("/>
  <P n="sRepresentationActive" t="s" v="RepresentationNormal"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">)" +
         shader + R"(</Object>
</Grob>)";
}

// The render object's looks, as <P> elements inside "soRepresentation".
inline std::string Colour(float r, float g, float b, float a) {
  return R"(<P n="p4Color" t="p4" v=")" + Floats({r, g, b, a}) + "\"/>";
}
inline std::string Textured(const char* file, bool transparency) {
  return std::string(R"(<P n="bSolid" t="b" v="false"/><P n="bTransparency" t="b" v=")") +
         (transparency ? "true" : "false") + R"("/><P n="soTexture" t="so" kind="701" v=")" + file + "\"/>";
}

// A quad representation's materials, as the "soShader0" element.
inline std::string SolidShader(const char* argb) {
  return std::string(R"(<Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"><P n="uiColor" t="ui" v=")") +
         argb + "\"/></Object>";
}
inline std::string TextureShader(const char* effect, const char* file) {
  return std::string(R"(<Object n="soShader0" kind="702" v=")") + effect + R"("><P n="bitmap" t="so" kind="701" v=")" +
         file + "\"/></Object>";
}

constexpr const char* kNormalShader0 = "ControlForms.soRepresentationNormal.soShader0";

inline Wexel::IGUIRenderObject* RenderObjectOf(Voxadel::IGrob* grob) {
  ICommon* object = grob->GetConnectedObject("soRepresentation");
  return object != nullptr ? static_cast<Wexel::IGUIRenderObject*>(object->GetInterface(Wexel::IGUIRenderObject::iid))
                           : nullptr;
}

inline Render::IMaterialResource* ShaderOf(Voxadel::IGrob* grob) {
  ICommon* object = grob->GetConnectedObject(kNormalShader0);
  return object != nullptr ? static_cast<Render::IMaterialResource*>(object->GetInterface(Render::IMaterialResource::iid))
                           : nullptr;
}

// A GUI container that places its children from `origin`.
class CFixturePanel : public CObject<Voxadel::CBaseGrobContainerVector, Wexel::IGUIContainer> {
public:
  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override { return position = origin; }
  Wexel::ReprHdls& GetSubGrobHandles(Wexel::ReprHdls& handles, ULong) override { return handles; }
  Voxadel::IGrob* HitTest(float, float) override { return nullptr; }
  void BringToFront(Voxadel::IGrob*) override {}
  bool HasContentsArea() override { return false; }
  void GetContentsArea(float&, float&, float&, float&) override {}
  void GetContentsDisplacement(float&, float&) override {}
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override { return position = origin; }

  Math::CPoint3f origin;
};

// Grob files written into the test's folder and loaded.
class GUIRenderTest : public WexelTest {
protected:
  AutoPtr<Voxadel::IGrob> LoadGrob(const std::string& name, const std::string& text) {
    const std::string file = "Dat/" + name + ".Grob.qxx";
    Write(file, text);
    return Load(file.c_str());
  }
};

}  // namespace WexelTesting
