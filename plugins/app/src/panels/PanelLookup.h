#pragma once
// Finding the application's grobs on screen: the window manager's grob and a grob's direct child
// by its "sName".
namespace Varnoth::Voxadel {
class IGrob;
}

namespace Mirevo::App {

// The grob of the window manager published as "Wexel.WindowManager", or null.
Varnoth::Voxadel::IGrob* WindowManagerGrob();
// The first direct child of `parent` named `name`, or null (also for a null parent).
Varnoth::Voxadel::IGrob* ChildNamed(Varnoth::Voxadel::IGrob* parent, const char* name);

}  // namespace Mirevo::App
