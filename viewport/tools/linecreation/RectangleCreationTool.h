#pragma once
// The rectangle creation tool: a press sets a corner on the plane and the drag pulls the opposite
// one; the sides follow the plane's side and up vectors, to whichever side of the corner the mouse
// goes. "Data.fWidth" and "Data.fHeight" show the size. Every right-button release reports the
// rectangle, dragged or not.
#include "tools/linecreation/BaseLineCreationTool.h"

namespace Mirevo {

class C3DRectangleTool : public CBaseLineCreationTool {
public:
  static constexpr ULong implID = 368989;
  static constexpr const char* category = "LinesCreationTools";
  static constexpr const char* className = "Mirevo::C3DRectangleTool";
  static constexpr const char* kWidthProperty = "Data.fWidth";
  static constexpr const char* kHeightProperty = "Data.fHeight";

  C3DRectangleTool();

  const char* GetName() override { return "C3DRectangleTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolName() override { return "3DRectangleCrationTool"; }
  Long GetToolOrder() override { return 300; }

  // Then reads the width and the height.
  void Init() override;

  // Records that are not a viewport's are ignored.
  void OnMouseDown(CNotificationInfo* info) override;
  // Only while pressed; a ray parallel to the plane changes nothing.
  void OnMouseMove(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;

  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }

protected:
  ~C3DRectangleTool() override = default;
  const char* EditionToolName() override { return "3DPolylineEditionTool"; }

private:
  // Four points from the corner, `width` along the side vector and `height` along the up vector
  // (both signed), closed.
  void BuildRectangle(float width, float height);

  float m_width = 0.0f;
  float m_height = 0.0f;
  ULong m_widthHandle = 0;
  ULong m_heightHandle = 0;
};

}  // namespace Mirevo
