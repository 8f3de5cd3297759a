#pragma once
// The property handles every GUI class takes of a grob once: where it stands, how big it is, its
// state flags and its look; and those of a panel's contents area.
#include "VarnothTypes.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

struct ReprHdls {
  ULong representation = 0;  // "soRepresentation", 0 when the grob draws through "ControlForms."
  ULong position = 0;        // "p3Position"
  ULong orientation = 0;     // "qOrientation"
  ULong height = 0;          // "fHeight" beside "soRepresentation", else "ControlSize.fVScale"
  ULong width = 0;           // "fWidth" beside "soRepresentation", else "ControlSize.fHScale"
  ULong visible = 0;         // "LocalState.bVisible"
  ULong transparent = 0;     // "LocalState.bTransparent"
  ULong selectable = 0;      // "LocalState.bSelectable"
  ULong disabled = 0;        // "LocalState.bDisabled"
  ULong horizontalScale = 0; // the width's handle
  ULong verticalScale = 0;   // the height's handle
  ULong activeRepresentation = 0;  // "sRepresentationActive" when the grob has "ControlSize.fHScale"
};

// A panel's contents area: the clipped region its sub-grobs show in, and their displacement.
struct PanelHdls {
  ULong contentsArea = 0;  // "PanelData.bContentsArea"
  ULong reserved1 = 0;     // not filled
  ULong reserved2 = 0;     // not filled
  ULong areaHeight = 0;    // "PanelData.fAreaHeight"
  ULong areaWidth = 0;     // "PanelData.fAreaWidth"
  ULong areaPositionX = 0; // "PanelData.fAreaPositionX"
  ULong areaPositionY = 0; // "PanelData.fAreaPositionY"
  ULong contentsDispX = 0; // "PanelData.fContentsDispX"
  ULong contentsDispY = 0; // "PanelData.fContentsDispY"
};

// All zeros when the grob lacks one of "p3Position", "qOrientation" or the four flags "Visible",
// "Transparent", "Selectable" and "Disabled" of "LocalState.".
ReprHdls GetHandles(Voxadel::IGrob* grob);
ReprHdls NullHandles();
// All zeros when the grob has no "PanelData.bContentsArea".
PanelHdls GetPanelHandles(Voxadel::IGrob* grob);

}  // namespace Varnoth::Wexel
