#pragma once
// The window manager as the GUI process gets it (loaded from its shipped grob file), with GUI
// scenes loaded under it from grob files of the test's own, drawn by the real render system.
// The panels, texts and viewports of the scenes are small stand-ins of the test's own: a panel
// with a contents area, a text whose font is ten pixels a character and whose render client draws
// its box, and a viewport whose render client draws nothing.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Kelm/IResourceManager.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "WexelTestSupport.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIRenderSystemClient.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGUIEventManager.h"
#include "Wexel/IGUIRenderObject.h"
#include "Wexel/IGUIText.h"
#include "Wexel/IViewportContainer.h"

namespace WexelTesting {

constexpr const char* kWindowManagerFile = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";
constexpr const char* kTooltipFile = "Dat/GUI/Grobs/Instances/Tooltip.grob.qxx";

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

inline Math::CPoint3f PositionOf(Voxadel::IGrob* grob) {
  Math::CPoint3f position;
  grob->GetProperty("p3Position", position);
  return position;
}

// The origin its parent places it from; (0, 0, 0) without a GUI container as parent.
inline Math::CPoint3f ParentOrigin(Voxadel::IGrob* grob) {
  Math::CPoint3f origin;
  if (auto* parent = As<Wexel::IGUIContainer>(grob->GetParent())) parent->GetContentsPosition(origin);
  return origin;
}

// A panel: its sub-grobs, clipped to "PanelData"'s contents area when it has one.
class CStandInPanel : public CObject<Voxadel::CBaseGrobContainerVector, Wexel::IGUIContainer> {
public:
  static constexpr ULong implID = 7710001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "WexelTest::CStandInPanel";
  ULong GetImplID() override { return implID; }

  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override {
    const Math::CPoint3f own = PositionOf(this), origin = ParentOrigin(this);
    return position = {own.x + origin.x, own.y + origin.y, own.z + origin.z};
  }
  Wexel::ReprHdls& GetSubGrobHandles(Wexel::ReprHdls& handles, ULong index) override {
    return handles = Wexel::GetHandles(GetSubGrob(index));
  }
  // The last child that takes clicks there, else the panel itself unless it is transparent.
  Voxadel::IGrob* HitTest(float x, float y) override {
    for (ULong i = GetNumSubGrobs(); i-- > 0;) {
      Voxadel::IGrob* child = GetSubGrob(i);
      const Math::CPoint3f at = PositionOf(child);
      if (!Flag(child, "LocalState.bSelectable") || Flag(child, "LocalState.bDisabled") ||
          !Inside(child, x - at.x, y - at.y)) {
        continue;
      }
      auto* panel = As<Wexel::IGUIContainer>(child);
      if (Voxadel::IGrob* hit = panel != nullptr ? panel->HitTest(x - at.x, y - at.y) : child) return hit;
    }
    return !Flag(this, "LocalState.bTransparent") && Inside(this, x, y) ? this : nullptr;
  }
  void BringToFront(Voxadel::IGrob*) override {}
  bool HasContentsArea() override { return Flag(this, "PanelData.bContentsArea"); }
  void GetContentsArea(float& x, float& y, float& width, float& height) override {
    GetProperty("PanelData.fAreaPositionX", x);
    GetProperty("PanelData.fAreaPositionY", y);
    GetProperty("PanelData.fAreaWidth", width);
    GetProperty("PanelData.fAreaHeight", height);
  }
  void GetContentsDisplacement(float& dx, float& dy) override {
    GetProperty("PanelData.fContentsDispX", dx);
    GetProperty("PanelData.fContentsDispY", dy);
  }
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override {
    float dx = 0, dy = 0;
    GetContentsDisplacement(dx, dy);
    GetPosition(position);
    position.x += dx;
    position.y += dy;
    return position;
  }

private:
  static bool Flag(Voxadel::IGrob* grob, const char* name) {
    bool value = false;
    grob->GetProperty(name, value);
    return value;
  }
  static bool Inside(Voxadel::IGrob* grob, float x, float y) {
    float width = 0, height = 0;
    grob->GetProperty("fWidth", width);
    grob->GetProperty("fHeight", height);
    return x >= 0 && y >= 0 && x <= width && y <= height;
  }
};

// Every character is ten pixels wide.
class CTenPixelFont : public CObject<CBaseObject, Render::IFont> {
public:
  const char* GetName() override { return "TenPixelFont"; }
  void CreateTextObject(AutoPtr<Render::ITextObject>& out) override { out = nullptr; }
  ULong GetLineHeight(float) override { return 12; }
  ULong GetTextWidth(const char* text) override { return 10 * static_cast<ULong>(std::strlen(text)); }
  Long HitTest(const char*, const Render::CTextParams*, Long, Long) override { return eAboveText; }
  void GetPositionAfter(const char*, const Render::CTextParams*, ULong, Long& x, Long& y) override { x = y = 0; }
};

// A text grob whose glyphs are its box, drawn in the colour of its "soRepresentation". It has a
// font when "bHasFont" is set.
class CStandInText : public CObject<Voxadel::CBaseGrob, Wexel::IGUIText, Render::IRenderSystemClient> {
public:
  static constexpr ULong implID = 7710002;
  static constexpr const char* category = "None";
  static constexpr const char* className = "WexelTest::CStandInText";
  ULong GetImplID() override { return implID; }

  // IGUIText
  void Rebuild() override {}
  Render::IFont* GetFont() override {
    bool hasFont = false;
    GetProperty("bHasFont", hasFont);
    return hasFont ? m_font.Get() : nullptr;
  }
  Render::CTextParams* GetTextParams() override { return &m_params; }

  // IRenderSystemClient: one sub-object, the box.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override {
    auto* box = As<Wexel::IGUIRenderObject>(GetConnectedObject("soRepresentation"));
    if (box == nullptr) return 0;
    if (m_box == nullptr) m_box = Core::CKernel::GetInstance().CreateObject(Wexel::CGUIRenderSystemClient::implID);
    m_box->Clear();
    m_box->SetMaterial(box->GetMaterial());
    m_box->Add(box);
    return 1;
  }
  void GetSubObject(ULong, Render::IRenderSystemClient*& client, Math::CTransformf&) override { client = m_box; }
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

private:
  AutoPtr<CTenPixelFont> m_font = Make<CTenPixelFont>();
  Render::CTextParams m_params;
  AutoPtr<Wexel::IGUIRenderSystemClient> m_box;
};

// A viewport: its render client (the container's own) draws nothing here.
class CStandInViewport : public CObject<Voxadel::CBaseGrobContainerVector, Wexel::IViewportContainer> {
public:
  static constexpr ULong implID = 7710003;
  static constexpr const char* category = "None";
  static constexpr const char* className = "WexelTest::CStandInViewport";
  ULong GetImplID() override { return implID; }
};

// A behaviour that keeps the messages it hears: "<message> <parameter>".
class CMessageLog : public Voxadel::CBaseBehaviorProcessor {
public:
  explicit CMessageLog(std::vector<std::string> messages) : m_names(std::move(messages)) {
    for (const std::string& name : m_names) AddMessage(name.c_str());
  }
  const char* GetName() override { return "MessageLog"; }
  std::vector<std::string> heard;

protected:
  void OnMessage(ULong index, Long parameter) override { heard.push_back(m_names[index] + " " + std::to_string(parameter)); }

private:
  std::vector<std::string> m_names;
};

// ---- Scenes as grob files (base units) ----

struct Box {
  float x, y, width, height;
};

struct Flags {
  bool visible = true;
  bool transparent = false;
  bool selectable = true;
  bool disabled = false;
  bool background = false;
};

struct ContentsArea {
  Box area;
  float dx, dy;
};

inline std::string Numbers(std::initializer_list<float> values) {
  std::string text;
  for (float value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
  return text;
}

inline std::string Bool(bool value) { return value ? "true" : "false"; }

// The GUI's common properties with the place and flags given, and a look of that colour drawn by
// a render object.
inline std::string GUIBody(const Box& box, const Flags& flags, const std::string& rgb) {
  return R"(  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v=")" + Numbers({box.x, box.y, 0}) + R"("/>
  <P n="LocalState.bVisible" t="b" v=")" + Bool(flags.visible) + R"("/>
  <P n="LocalState.bTransparent" t="b" v=")" + Bool(flags.transparent) + R"("/>
  <P n="LocalState.bSelectable" t="b" v=")" + Bool(flags.selectable) + R"("/>
  <P n="LocalState.bDisabled" t="b" v=")" + Bool(flags.disabled) + R"("/>
  <P n="LocalState.bBackground" t="b" v=")" + Bool(flags.background) + R"("/>
  <P n="fWidth" t="f" v=")" + Numbers({box.width}) + R"("/>
  <P n="fHeight" t="f" v=")" + Numbers({box.height}) + R"("/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v=")" + rgb + R"( 1"/></Object>
)";
}

inline std::string QuadGrob(const std::string& name, const Box& box, const std::string& rgb, const Flags& flags = {}) {
  return "<Grob name=\"" + name + "\">\n" + GUIBody(box, flags, rgb) + "</Grob>\n";
}

inline std::string PanelGrob(const std::string& name, const Box& box, const std::string& rgb,
                             const std::vector<std::string>& children, const Flags& flags = {},
                             const ContentsArea* contents = nullptr) {
  std::string text = std::string("<Grob class=\"") + CStandInPanel::className + "\" name=\"" + name + "\">\n" +
                     GUIBody(box, flags, rgb);
  if (contents != nullptr) {
    const Box& a = contents->area;
    text += R"(  <P n="PanelData.bContentsArea" t="b" v="true"/>
  <P n="PanelData.fAreaPositionX" t="f" v=")" + Numbers({a.x}) + R"("/>
  <P n="PanelData.fAreaPositionY" t="f" v=")" + Numbers({a.y}) + R"("/>
  <P n="PanelData.fAreaWidth" t="f" v=")" + Numbers({a.width}) + R"("/>
  <P n="PanelData.fAreaHeight" t="f" v=")" + Numbers({a.height}) + R"("/>
  <P n="PanelData.fContentsDispX" t="f" v=")" + Numbers({contents->dx}) + R"("/>
  <P n="PanelData.fContentsDispY" t="f" v=")" + Numbers({contents->dy}) + R"("/>
)";
  }
  if (!children.empty()) {
    text += "  <Sub>\n";
    for (const std::string& child : children) text += child;
    text += "  </Sub>\n";
  }
  return text + "</Grob>\n";
}

// A text grob: "iWidth" and "iHeight" are its box.
inline std::string TextGrob(const std::string& name, const Box& box, const std::string& rgb, bool hasFont = true,
                            const Flags& flags = {}) {
  return std::string("<Grob class=\"") + CStandInText::className + "\" name=\"" + name + "\">\n" +
         GUIBody(box, flags, rgb) + R"(  <P n="sText" t="s" v=""/>
  <P n="iWidth" t="i" v=")" + std::to_string(static_cast<int>(box.width)) + R"("/>
  <P n="iHeight" t="i" v=")" + std::to_string(static_cast<int>(box.height)) + R"("/>
  <P n="bHasFont" t="b" v=")" + Bool(hasFont) + R"("/>
</Grob>
)";
}

inline std::string ViewportGrob(const std::string& name, const Box& box) {
  return std::string("<Grob class=\"") + CStandInViewport::className + "\" name=\"" + name + "\">\n" +
         GUIBody(box, {}, "0 0 0") + "</Grob>\n";
}

// A tooltip as the shipped one is made: a hidden, disabled panel whose first sub-grob is its text.
inline std::string TooltipGrob(const std::vector<std::string>& children) {
  Flags hidden;
  hidden.visible = false;
  hidden.disabled = true;
  hidden.selectable = false;
  return PanelGrob("Tooltip", {0, 0, 4, 18}, "1 1 0.88", children, hidden);
}

// ---- The fixture ----

class WindowManagerTest : public WexelTest {
protected:
  void SetUp() override {
    WexelTest::SetUp();
    Core::RegisterClass<CStandInPanel>(kernel);
    Core::RegisterClass<CStandInText>(kernel);
    Core::RegisterClass<CStandInViewport>(kernel);
    WriteTooltip({TextGrob("TooltipText", {2, 2, 0, 14}, "0 0 0")});
  }
  // The window manager goes first and takes the GUI world with it.
  void TearDown() override {
    Destroy(windowManagerGrob);
    process = nullptr;
    WexelTest::TearDown();
  }

  void WriteTooltip(const std::vector<std::string>& children) { Write(kTooltipFile, TooltipGrob(children)); }

  // Loaded as the GUI process loads it, under the grob manager's root.
  void LoadWindowManager() {
    manager->LoadInstance(windowManagerGrob, manager->GetDefaultParent(), kWindowManagerFile, "WindowManager", 0);
    ASSERT_NE(windowManagerGrob, nullptr);
    wm = As<Wexel::IWindowManager>(windowManagerGrob);
    wmContainer = As<Voxadel::IGrobContainer>(windowManagerGrob);
    wmGUI = As<Wexel::IGUIContainer>(windowManagerGrob);
    wmClient = As<Render::IRenderSystemClient>(windowManagerGrob);
    ASSERT_NE(wm, nullptr);
  }
  // Out of the root container and let go.
  void Destroy(AutoPtr<Voxadel::IGrob>& grob) {
    wm = nullptr;
    wmContainer = nullptr;
    wmGUI = nullptr;
    wmClient = nullptr;
    if (grob != nullptr && grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
    grob = nullptr;
  }

  // A grob file of the test's own loaded under the window manager, as a panel file is; the grob
  // keeps the name its file gives it.
  AutoPtr<Voxadel::IGrob> LoadUnder(const std::string& file, const std::string& text) {
    const std::string path = "Dat/Scene/" + file + ".Grob.qxx";
    Write(path, text);
    AutoPtr<Voxadel::IGrob> grob;
    manager->LoadInstance(grob, windowManagerGrob->GetInstanceID(), path.c_str(), "", 0);
    return grob;
  }

  // The frame drawn by the render system onto black, as the GUI process draws it.
  void DrawFrame() {
    const Math::CPoint4f black{0, 0, 0, 1};
    render->Clear(Render::IRenderSystem::eClearTarget, &black, 1.0f, 0);
    render->RenderClient(wmClient, nullptr, 1);
  }

  // The last frame's draw list, no references added.
  std::vector<Render::IRenderSystemClient*> DrawList() {
    std::vector<Render::IRenderSystemClient*> entries;
    const Long count = Config().GetPropertyInt32("Wexel.Stats.batchCount");
    for (Long i = 0; i < count; ++i) {
      Render::IRenderSystemClient* client = nullptr;
      Math::CTransformf transform{};
      wmClient->GetSubObject(static_cast<ULong>(i), client, transform);
      entries.push_back(client);
    }
    return entries;
  }

  Render::IRenderSystemClient* TextRenderer() {
    return As<Render::IRenderSystemClient>(resources->GetResourceSystem(800538));
  }

  // The mouse as the last mouse message left it, in window pixels.
  void MoveMouse(Long x, Long y) {
    Voxadel::IGrob* mouse = Wexel::CGUIWorld::GetGUIWorld()->GetEventManager()->GetMouseMessageGrob();
    mouse->SetProperty("uiXCoord", x);
    mouse->SetProperty("uiYCoord", y);
  }

  // The screen size as the settings give it, followed by the render system at its next frame.
  void ResizeScreen(Long width, Long height) {
    Config().SetPropertyInt32("RenderSystem.iWidth", width);
    Config().SetPropertyInt32("RenderSystem.iHeight", height);
    render->Present();
  }

  AutoPtr<Voxadel::IGrob> windowManagerGrob;
  Wexel::IWindowManager* wm = nullptr;
  Voxadel::IGrobContainer* wmContainer = nullptr;
  Wexel::IGUIContainer* wmGUI = nullptr;
  Render::IRenderSystemClient* wmClient = nullptr;
  AutoPtr<Kelm::IKelmProcess> process;
};

}  // namespace WexelTesting
