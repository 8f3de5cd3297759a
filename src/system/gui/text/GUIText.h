#pragma once
// The GUI's text grob: the string "sText" drawn by a text object that the font object of its active
// representation R makes ("TextForms.<R>.soFont"), in the colour "TextForms.<R>.p4Color". Its place
// and box are base units; the text object gets them in screen pixels, refreshed every frame.
#include <string>

#include "Render/IFont.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

class CGUIText : public CObject<Voxadel::CBaseGrob, IGUIText, Render::IRenderSystemClient> {
public:
  static constexpr ULong implID = 882966;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIText";

  CGUIText();
  const char* GetName() override { return "CGUIText"; }
  ULong GetImplID() override { return implID; }

  // IGrob
  void Init() override;

  // IGUIText
  void Rebuild() override;
  Render::IFont* GetFont() override { return m_font; }
  Render::CTextParams* GetTextParams() override { return &m_params; }

  // IRenderSystemClient: nothing of its own to draw; its one sub-object is the text object.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  // Builds the text first when there is none yet; 1 with a text object, else 0.
  ULong GetNumSubObjects(ICommon* camera) override;
  // The text object, its parameters brought up to date.
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}

  // A write to any of its properties, and a reset of the render system, build the text again.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  // ISerializable: the grob's own version, then the grob's data; reading it builds nothing.
  unsigned char GetVersion() override { return 0; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

protected:
  ~CGUIText() override = default;

private:
  // Taken at Init; 0 for a property the grob lacks.
  struct Handles {
    ULong position = 0;
    ULong wordWrap = 0;
    ULong justify = 0;
    ULong height = 0;
    ULong width = 0;
    ULong lineSpacing = 0;
    ULong text = 0;
    ULong multiLine = 0;
  };

  void ListenToRenderSystemResets();
  // "TextForms." followed by the active representation's name.
  std::string ActivePrefix();
  void WriteFontHeight(const std::string& prefix, float verticalScale);
  void MakeTextObject(const std::string& prefix);
  // The record brought up to date from the properties, and handed to the text object.
  void UpdateParameters();
  void PlaceBox(float horizontal, float vertical);
  void TakeLook();

  Handles m_handles;
  AutoPtr<Render::ITextObject> m_textObject;
  AutoPtr<Render::IFont> m_font;
  Render::CTextParams m_params;
  bool m_building = false;  // a rebuild writes the font height, which notifies "SetProp" again
  bool m_loading = false;   // reading a saved grob writes every property once
};

}  // namespace Varnoth::Wexel
