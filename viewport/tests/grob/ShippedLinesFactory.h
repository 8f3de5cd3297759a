#pragma once
// The shipped tools kernel in place of the fixture's empty one, as the root process loads it, with
// its lines factory listening to a viewport in Creation mode: the line tools are then driven by the
// viewport's mouse as the garment plug-in will drive them. The test's data folder is mounted first.
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "MouseViewportFixture.h"
#include "tools/InterfaceOf.h"

namespace ViewportTesting {

template <class Base = MouseViewportFixture>
class ShippedLinesFactoryFixture : public Base {
protected:
  static constexpr const char kToolsKernelFile[] = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

  // Call under ASSERT_NO_FATAL_FAILURE.
  void ConnectShippedLinesFactory() {
    auto& grobs = this->grobManager;
    auto& kernelGrob = this->toolsKernelGrob;
    kernelGrob = nullptr;
    this->kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
    ASSERT_EQ(ErrorOf([&] { grobs->LoadInstance(kernelGrob, grobs->GetDefaultParent(), kToolsKernelFile, "ToolsKernel", 0); }),
              "<no error>");
    tools = Mirevo::As<Mirevo::IToolsKernel>(kernelGrob);
    ASSERT_NE(tools, nullptr);
    factory = tools->GetToolFactory("LinesToolsFactory");
    ASSERT_NE(factory, nullptr);
    viewport = this->Listening(this->MakeViewport());
    viewport->SetViewportMode(Mirevo::eModeCreation);
    factory->Connect(Mirevo::As<Varnoth::Core::INotifier>(this->GrobOf(viewport)));
  }
  // The factory stops listening and the kernel leaves the grob tree; `also` runs in between, while
  // the kernel's tools are still there.
  template <class Between>
  void DisconnectShippedLinesFactory(Between also) {
    if (factory != nullptr) factory->Disconnect();
    also();
    auto& kernelGrob = this->toolsKernelGrob;
    if (kernelGrob != nullptr && kernelGrob->GetParent() != nullptr) kernelGrob->GetParent()->RemoveSubGrob(kernelGrob);
  }
  void DisconnectShippedLinesFactory() {
    DisconnectShippedLinesFactory([] {});
  }

  Mirevo::IToolsKernel* tools = nullptr;
  Mirevo::IToolsFactory* factory = nullptr;
  Mirevo::CViewport* viewport = nullptr;
};

}  // namespace ViewportTesting
