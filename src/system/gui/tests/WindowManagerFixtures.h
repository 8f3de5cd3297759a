#pragma once
// The window manager as the GUI process gets it (loaded from its shipped grob file, with the
// shipped tooltip), with GUI scenes loaded under it from grob files of the test's own: panels,
// text grobs made from the shipped text template and viewport containers, drawn by the real
// render system.
#include <map>
#include <string>
#include <vector>

#include "GUIQuadGrobs.h"
#include "Kelm/IResourceManager.h"
#include "Voxadel/BaseBehaviorProcessor.h"
#include "Voxadel/IGrobManager.h"
#include "ShippedGUITest.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGUIEventManager.h"
#include "Wexel/IGUIRenderObject.h"
#include "Wexel/IGUIRenderSystemClient.h"
#include "Wexel/IGUIText.h"
#include "Wexel/IViewportContainer.h"

namespace WexelTesting {

constexpr const char* kTooltipFile = "Dat/GUI/Grobs/Instances/Tooltip.grob.qxx";

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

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

struct Flags {
  bool visible = true;
  bool transparent = false;
  bool selectable = true;
  bool disabled = false;
  bool background = false;
};

struct ContentsArea {
  Place area;
  float dx, dy;
};

inline std::string Bool(bool value) { return value ? "true" : "false"; }

constexpr const char* kGUIComponent = "  <Use component=\"GUIGrob.GrobComponent.qxx\"/>\n";

// The place and flags given to the GUI's common properties.
inline std::string GUIState(const Place& place, const Flags& flags) {
  return R"(  <P n="p3Position" t="p3" v=")" + Floats({place.x, place.y, 0}) + R"("/>
  <P n="LocalState.bVisible" t="b" v=")" + Bool(flags.visible) + R"("/>
  <P n="LocalState.bTransparent" t="b" v=")" + Bool(flags.transparent) + R"("/>
  <P n="LocalState.bSelectable" t="b" v=")" + Bool(flags.selectable) + R"("/>
  <P n="LocalState.bDisabled" t="b" v=")" + Bool(flags.disabled) + R"("/>
  <P n="LocalState.bBackground" t="b" v=")" + Bool(flags.background) + R"("/>
)";
}

// The common properties and a look of that colour drawn by a render object.
inline std::string GUIBody(const Place& place, const Flags& flags, const std::string& rgb) {
  return kGUIComponent + GUIState(place, flags) + R"(  <P n="fWidth" t="f" v=")" + Floats({place.width}) + R"("/>
  <P n="fHeight" t="f" v=")" + Floats({place.height}) + R"("/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"><P n="p4Color" t="p4" v=")" + rgb + R"( 1"/></Object>
)";
}

inline std::string QuadGrob(const std::string& name, const Place& place, const std::string& rgb, const Flags& flags = {}) {
  return "<Grob name=\"" + name + "\">\n" + GUIBody(place, flags, rgb) + "</Grob>\n";
}

inline std::string PanelGrob(const std::string& name, const Place& place, const std::string& rgb,
                             const std::vector<std::string>& children, const Flags& flags = {},
                             const ContentsArea* contents = nullptr) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"" + name + "\">\n" + GUIBody(place, flags, rgb);
  if (contents != nullptr) {
    const Place& a = contents->area;
    text += R"(  <P n="PanelData.bContentsArea" t="b" v="true"/>
  <P n="PanelData.fAreaPositionX" t="f" v=")" + Floats({a.x}) + R"("/>
  <P n="PanelData.fAreaPositionY" t="f" v=")" + Floats({a.y}) + R"("/>
  <P n="PanelData.fAreaWidth" t="f" v=")" + Floats({a.width}) + R"("/>
  <P n="PanelData.fAreaHeight" t="f" v=")" + Floats({a.height}) + R"("/>
  <P n="PanelData.fContentsDispX" t="f" v=")" + Floats({contents->dx}) + R"("/>
  <P n="PanelData.fContentsDispY" t="f" v=")" + Floats({contents->dy}) + R"("/>
)";
  }
  if (!children.empty()) {
    text += "  <Sub>\n";
    for (const std::string& child : children) text += child;
    text += "  </Sub>\n";
  }
  return text + "</Grob>\n";
}

// A text grob from the shipped template: the string in a box, its font "iSize" base units high.
inline std::string TextGrob(const std::string& name, const Place& place, const std::string& rgb, const std::string& text,
                            Long size = 12) {
  return "<Grob template=\"DefaultText.grobtemplate.qxx\" name=\"" + name + "\">\n" + GUIState(place, {}) +
         R"(  <P n="sText" t="s" v=")" + text + R"("/>
  <P n="iWidth" t="i" v=")" + std::to_string(static_cast<int>(place.width)) + R"("/>
  <P n="iHeight" t="i" v=")" + std::to_string(static_cast<int>(place.height)) + R"("/>
  <P n="iSize" t="i" v=")" + std::to_string(size) + R"("/>
  <P n="TextForms.RepresentationNormal.p4Color" t="p4" v=")" + rgb + R"( 1"/>
</Grob>
)";
}

// A text grob with no font object in any look: it never has a font.
inline std::string FontlessTextGrob(const std::string& name) {
  return "<Grob class=\"Wexel::CGUIText\" name=\"" + name + "\">\n" + kGUIComponent + GUIState({2, 2, 0, 14}, {}) +
         R"(  <P n="sText" t="s" v=""/>
  <P n="iWidth" t="i" v="0"/>
  <P n="iHeight" t="i" v="14"/>
</Grob>
)";
}

// A viewport container showing its clear colour.
inline std::string ViewportGrob(const std::string& name, const Place& place, const std::string& clearRgb) {
  return "<Grob class=\"Wexel::CViewportContainer\" name=\"" + name + "\">\n" + kGUIComponent + GUIState(place, {}) +
         R"(  <P n="ControlSize.fHScale" t="f" v=")" + Floats({place.width}) + R"("/>
  <P n="ControlSize.fVScale" t="f" v=")" + Floats({place.height}) + R"("/>
  <P n="Viewport.p4ClearColor" t="p4" v=")" + clearRgb + R"( 1"/>
</Grob>
)";
}

// A tooltip made as the shipped one, with other sub-grobs: a hidden, disabled panel.
inline std::string TooltipGrob(const std::vector<std::string>& children) {
  Flags hidden;
  hidden.visible = false;
  hidden.disabled = true;
  hidden.selectable = false;
  return PanelGrob("Tooltip", {0, 0, 4, 18}, "1 1 0.88", children, hidden);
}

// ---- The fixture ----

class WindowManagerTest : public ShippedGUITest {
protected:
  // The window manager goes first and takes the GUI world with it.
  void TearDown() override {
    Destroy(windowManagerGrob);
    process = nullptr;
    ShippedGUITest::TearDown();
  }

  void WriteTooltip(const std::vector<std::string>& children) { Write(kTooltipFile, TooltipGrob(children)); }

  // Loaded as the GUI process loads it, with its interfaces at hand.
  void LoadWindowManager() {
    ShippedGUITest::LoadWindowManager();
    if (HasFatalFailure()) return;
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

  Wexel::IWindowManager* wm = nullptr;
  Voxadel::IGrobContainer* wmContainer = nullptr;
  Wexel::IGUIContainer* wmGUI = nullptr;
  Render::IRenderSystemClient* wmClient = nullptr;
  AutoPtr<Kelm::IKelmProcess> process;
};

}  // namespace WexelTesting
