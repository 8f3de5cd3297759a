#include "RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "ConfigSystem.h"
#include "Cursor.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Math/TransformOps.h"
#include "Rasterizer.h"
#include "Render/IFramedRenderClient.h"
#include "buffers/MultiRenderBuffer.h"
#include "device/Capabilities.h"
#include "device/ContextGeneration.h"
#include "device/GLDevice.h"
#include "device/StatusProbe.h"
#include "device/WindowPeer.h"
#include "effects/PassBinder.h"
#include "frame/BackBuffer.h"
#include "frame/PngFile.h"
#include "materials/MaterialInstance.h"

namespace Varnoth::Render {
namespace {

constexpr const char* kPublished[] = {"RenderSystem.renderSystem", "Kelm.renderSystem"};
constexpr const char* kAdapter = "RenderSystem.sAdapter";
constexpr const char* kDriverVersion = "RenderSystem.sDriverVersion";
// Sub-objects nest this deep at most: a client that contains itself is an error, not a stack overflow.
constexpr int kMaxClientDepth = 64;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

const char* GLText(GLenum name) {
  const char* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

// The passes a client without a material draws with: vertex colours, opaque, depth tested.
const std::vector<CPassState>& PlainPasses() {
  static const std::vector<CPassState> passes(1);
  return passes;
}

}  // namespace

CRenderSystem::CRenderSystem() { m_resetSlot = CreateNotifySlot("ResetRS"); }

// Without Shutdown the settings held it until they went themselves: only the GL side is left.
CRenderSystem::~CRenderSystem() { ReleaseDevice(); }

Long CRenderSystem::GetStatus() {
  // Once a render system runs, its context was checked at its Init: a probe would replace it. The
  // window's close may take that context before the program's teardown, which then must not draw.
  if (m_device != nullptr) return m_device->IsCurrent() ? eStatusUsable : eStatusNoContext;
  if (CurrentContextGeneration() != 0) return eStatusUsable;
  return ProbeStatus();
}

void CRenderSystem::Init() {
  if (m_device != nullptr) Raise("The render system is started twice");
  m_settings = ReadOrAddSettings();
  m_screenshot = ParseScreenshotRequest(std::getenv("VARNOTH_SCREENSHOT"));
  MakeDevice();
  SetLiveDevice(m_device.get());
  m_backBuffer = std::make_unique<CBackBuffer>(m_settings.width, m_settings.height);
  m_binder = std::make_unique<CPassBinder>();
  m_rasterizer = AutoPtr<CRasterizer>(new CRasterizer(*m_binder, m_space));
  m_rasterizer->Release();
  m_cursor = std::make_unique<CCursor>();
  m_cursor->Show(m_cursorShown);
  m_device->SizeWindow(m_settings.width, m_settings.height, m_settings.windowed);
  ResetViewport();
  Publish();
}

void CRenderSystem::MakeDevice() {
  std::string why;
  // Off-screen when asked, and when the main window has nothing to draw on (the null back-end).
  void* window = OffScreenRequested() ? nullptr : FindMainWindow();
  SDL_Window* native = NativeWindowOf(window);
  m_device = native != nullptr ? CreateWindowDevice(native, window, why) : CreateEglDevice(why);
  if (m_device == nullptr) Raise(Format("No OpenGL 3.3 core context: %s", why.c_str()));
  std::string missing = FindMissingCapability();
  if (!missing.empty()) {
    m_device.reset();
    Raise(Format("The OpenGL context lacks %s", missing.c_str()));
  }
}

void CRenderSystem::Publish() {
  // Held until Shutdown takes them away: a reader never finds a render system that is gone.
  for (const char* key : kPublished)
    Config().AddProperty(key, AutoPtr<ICommon>(static_cast<IRenderSystem*>(this)), Core::CProperty::ePrivate);
  Config().AddPropertyString(kAdapter, GLText(GL_RENDERER));
  Config().AddPropertyString(kDriverVersion, GLText(GL_VERSION));
}

void CRenderSystem::Unpublish() {
  for (const char* key : {kPublished[0], kPublished[1], kAdapter, kDriverVersion})
    if (Config().ExistProperty(key)) Config().RemoveProperty(key);
}

void CRenderSystem::Shutdown() {
  if (m_device == nullptr) return;
  Unpublish();
  ReleaseDevice();
}

void CRenderSystem::ReleaseDevice() {
  if (m_device == nullptr) return;
  m_cursor.reset();
  m_rasterizer = nullptr;
  m_binder.reset();
  m_backBuffer.reset();
  SetLiveDevice(nullptr);
  m_device.reset();
}

void CRenderSystem::RequireInit(const char* operation) const {
  if (m_device == nullptr) Raise(Format("%s before the render system was started", operation));
}

Long CRenderSystem::Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) {
  RequireInit("Clear");
  if ((flags & ~ULong{eClearTarget | eClearDepth | eClearStencil}) != 0) Raise(Format("Clear flags 0x%X are not known", flags));
  GLbitfield mask = 0;
  if (flags & eClearTarget) {
    if (colour == nullptr) Raise("Clear of the target without a colour");
    glClearColor(colour->x, colour->y, colour->z, colour->w);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & eClearDepth) {
    glClearDepth(depth);
    glDepthMask(GL_TRUE);  // a pass may have left depth writes off
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & eClearStencil) {
    glClearStencil(static_cast<GLint>(stencil));
    glStencilMask(0xFF);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  m_backBuffer->Bind();
  const CGLRect inside = FramePartOf(m_space.viewport, m_backBuffer->GetWidth(), m_backBuffer->GetHeight());
  glEnable(GL_SCISSOR_TEST);
  glScissor(inside.x, inside.y, inside.width, inside.height);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  return 0;
}

void CRenderSystem::ResetViewport() {
  m_space.viewport = CViewport::WholeFrame(m_backBuffer->GetWidth(), m_backBuffer->GetHeight());
  m_backBuffer->Bind();
  glViewport(0, 0, m_backBuffer->GetWidth(), m_backBuffer->GetHeight());
}

void CRenderSystem::SetViewport(ULong x, ULong y, ULong width, ULong height, float minZ, float maxZ) {
  RequireInit("SetViewport");
  m_space.viewport = {x, y, width, height, minZ, maxZ};
}

void CRenderSystem::GetViewport(ULong& x, ULong& y, ULong& width, ULong& height, float& minZ, float& maxZ) {
  RequireInit("GetViewport");
  x = m_space.viewport.x;
  y = m_space.viewport.y;
  width = m_space.viewport.width;
  height = m_space.viewport.height;
  minZ = m_space.viewport.minZ;
  maxZ = m_space.viewport.maxZ;
}

void CRenderSystem::Present() {
  RequireInit("Present");
  for (IRenderSystemClient* overlay : m_overlays) RenderClient(overlay, nullptr, 0);
  m_cursor->Draw(*m_binder, *m_rasterizer, m_backBuffer->GetWidth(), m_backBuffer->GetHeight());
  RaiseGLError("drawing the frame");
  ++m_presented;
  SaveScreenshotIfDue();
  if (m_device->IsOnScreen()) {
    int width = 0;
    int height = 0;
    m_device->GetDrawableSize(width, height);
    m_backBuffer->BlitToScreen(width, height);
    m_device->Swap();
  }
  FollowSettings();
}

// GL reports a failed call only when asked; every frame asks once.
void CRenderSystem::RaiseGLError(const char* during) {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  while (glGetError() != GL_NO_ERROR) {
  }
  Raise(Format("OpenGL error 0x%04X while %s", error, during));
}

void CRenderSystem::SaveScreenshotIfDue() {
  if (!m_screenshot || m_screenshot->frame != m_presented) return;
  std::string why;
  if (!WritePng(m_screenshot->path, ReadFrame(), why)) Raise(Format("The screenshot cannot be saved: %s", why.c_str()));
}

// A script may change the size or the window mode while running: the next frame follows it.
void CRenderSystem::FollowSettings() {
  CRenderSettings now = ReadSettings();
  if (now == m_settings) return;
  m_settings = now;
  m_backBuffer->Resize(now.width, now.height);
  ResetViewport();
  m_device->SizeWindow(now.width, now.height, now.windowed);
  NotifyListeners(m_resetSlot, nullptr);
}

void CRenderSystem::RenderClient(IRenderSystemClient* client, ICommon* camera, ULong) {
  RequireInit("RenderClient");
  if (client == nullptr) return;
  const Math::CTransformf world = m_space.GetWorld();
  try {
    DrawClient(client, camera, world, 0);
  } catch (...) {
    m_space.SetWorld(world);
    throw;
  }
  m_space.SetWorld(world);
}

// The sub-objects are placed inside the client's own world, or inside the world its BeginRender
// sets up for them (a viewport's contents draw in the viewport's space).
void CRenderSystem::DrawClient(IRenderSystemClient* client, ICommon* camera, const Math::CTransformf& world, int depth) {
  if (depth > kMaxClientDepth) Raise(Format("Render clients nest deeper than %d levels", kMaxClientDepth));
  const Math::CTransformf* local = client->GetLocalMatrix();
  const Math::CTransformf own = local != nullptr ? Math::Compose(*local, world) : world;
  m_space.SetWorld(own);
  DrawPasses(client);
  m_space.SetWorld(own);  // a world its primitives set for themselves does not place its sub-objects
  auto* framed = static_cast<IFramedRenderClient*>(client->GetInterface(IFramedRenderClient::iid));
  if (framed == nullptr) return DrawSubObjects(client, camera, own, depth);
  framed->BeginRender();
  try {
    DrawSubObjects(client, camera, m_space.GetWorld(), depth);
  } catch (...) {
    framed->EndRender();  // the state it set up goes back before the error travels on
    throw;
  }
  framed->EndRender();
}

void CRenderSystem::DrawPasses(IRenderSystemClient* client) {
  IMaterialResource* material = client->GetMaterial();
  auto* instance = material != nullptr ? dynamic_cast<CMaterialInstance*>(material) : nullptr;
  if (material != nullptr && instance == nullptr) Raise("The client's material was not made by the material system");
  if (instance != nullptr && !instance->IsLoaded()) instance->Load();
  const std::vector<CPassState>& passes = instance != nullptr ? instance->GetMaterial().GetPasses() : PlainPasses();
  m_backBuffer->Bind();
  for (const CPassState& pass : passes) {
    m_binder->Apply(pass, instance, m_backBuffer->GetWidth(), m_backBuffer->GetHeight());
    m_rasterizer->SetBuffers(client->GetVertexBuffer(), client->GetIndexBuffer());
    client->RenderPrimitives(m_rasterizer);
  }
  m_rasterizer->SetBuffers(nullptr, nullptr);
}

// Each sub-object is asked with an identity transform, which most leave as it is.
void CRenderSystem::DrawSubObjects(IRenderSystemClient* client, ICommon* camera, const Math::CTransformf& world, int depth) {
  ULong count = client->GetNumSubObjects(camera);
  for (ULong i = 0; i < count; ++i) {
    IRenderSystemClient* sub = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    client->GetSubObject(i, sub, transform);
    if (sub != nullptr) DrawClient(sub, camera, Math::Compose(transform, world), depth + 1);
  }
  m_space.SetWorld(world);  // the client's EndRender finds the world its BeginRender left
}

void CRenderSystem::AddOverlay(IRenderSystemClient* client) {
  if (std::find(m_overlays.begin(), m_overlays.end(), client) == m_overlays.end()) m_overlays.push_back(client);
}

void CRenderSystem::RemoveOverlay(IRenderSystemClient* client) { std::erase(m_overlays, client); }

void CRenderSystem::ShowCursor(bool show) {
  m_cursorShown = show;
  if (m_cursor != nullptr) m_cursor->Show(show);
}

bool CRenderSystem::IsCursorShown() { return m_cursorShown; }

void CRenderSystem::SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) {
  RequireInit("SetCursor");
  m_cursor->Set(hotSpotX, hotSpotY, texture);
}

void CRenderSystem::SetCursorPosition(float x, float y) {
  RequireInit("SetCursorPosition");
  m_cursor->SetPosition(x, y);
}

void CRenderSystem::CreateRenderBuffer(AutoPtr<IRenderBuffer>& out, ULong elementCount, const CRenderBufferLayout& layout,
                                       bool dynamic, bool, bool) {
  RequireInit("CreateRenderBuffer");
  auto* buffer = new CRenderBuffer(elementCount, layout, dynamic);
  out = buffer;
  buffer->Release();
}

void CRenderSystem::CreateMultiRenderBuffer(AutoPtr<IMultiRenderBuffer>& out) {
  RequireInit("CreateMultiRenderBuffer");
  auto* buffer = new CMultiRenderBuffer;
  out = buffer;
  buffer->Release();
}

CFrameImage CRenderSystem::ReadFrame() {
  RequireInit("ReadFrame");
  CFrameImage image = m_backBuffer->Read();
  m_backBuffer->Bind();
  return image;
}

bool CRenderSystem::IsOnScreen() const { return m_device != nullptr && m_device->IsOnScreen(); }

std::size_t CRenderSystem::GetProgramCount() const { return m_binder != nullptr ? m_binder->GetPrograms().GetCount() : 0; }

}  // namespace Varnoth::Render
