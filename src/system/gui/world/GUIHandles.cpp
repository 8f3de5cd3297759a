// The handle records every GUI class takes of its grobs.
#include "Wexel/GUIHandles.h"

#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

ReprHdls NullHandles() { return {}; }

ReprHdls GetHandles(Voxadel::IGrob* grob) {
  ReprHdls handles;
  // The chain stops at the first property the grob lacks, which can leave the record half filled;
  // that is why a blank one is returned below instead of this one.
  const bool placed = grob->ExistProperty("p3Position", &handles.position) &&
                      grob->ExistProperty("qOrientation", &handles.orientation) &&
                      grob->ExistProperty("LocalState.bVisible", &handles.visible) &&
                      grob->ExistProperty("LocalState.bTransparent", &handles.transparent) &&
                      grob->ExistProperty("LocalState.bSelectable", &handles.selectable) &&
                      grob->ExistProperty("LocalState.bDisabled", &handles.disabled);
  if (!placed) return NullHandles();
  // The scale handle doubles as the test for a control; the other two are fetched only once it is
  // found.
  if (grob->ExistProperty("ControlSize.fHScale", &handles.horizontalScale)) {
    handles.verticalScale = grob->GetPropertyHandle("ControlSize.fVScale");
    handles.activeRepresentation = grob->GetPropertyHandle("sRepresentationActive");
  }
  // A grob with its own representation is sized by "fHeight" and "fWidth". This runs after the
  // scale lookup, so these handles replace any control scales, and a write through either pair
  // reaches the same property.
  if (grob->ExistProperty("soRepresentation", &handles.representation)) {
    handles.height = grob->GetPropertyHandle("fHeight");
    handles.width = grob->GetPropertyHandle("fWidth");
    handles.verticalScale = handles.height;
    handles.horizontalScale = handles.width;
  } else {
    // Here the aliasing runs the other way: height and width stand for the control's scales, or
    // keep their defaults when there is no control size either.
    handles.height = handles.verticalScale;
    handles.width = handles.horizontalScale;
  }
  return handles;
}

PanelHdls GetPanelHandles(Voxadel::IGrob* grob) {
  PanelHdls handles;
  // The first property decides whether the grob is a panel; the remaining handles are fetched
  // without a test of their own.
  if (!grob->ExistProperty("PanelData.bContentsArea", &handles.contentsArea)) return handles;
  handles.areaHeight = grob->GetPropertyHandle("PanelData.fAreaHeight");
  handles.areaWidth = grob->GetPropertyHandle("PanelData.fAreaWidth");
  handles.areaPositionX = grob->GetPropertyHandle("PanelData.fAreaPositionX");
  handles.areaPositionY = grob->GetPropertyHandle("PanelData.fAreaPositionY");
  handles.contentsDispX = grob->GetPropertyHandle("PanelData.fContentsDispX");
  handles.contentsDispY = grob->GetPropertyHandle("PanelData.fContentsDispY");
  return handles;
}

}  // namespace Varnoth::Wexel
