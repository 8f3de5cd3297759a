// Containers of child grobs: order, parents, descendants and removal, and the container as a
// render client of its drawn children.
#include "GrobTestSupport.h"
#include "Render/IRenderSystemClient.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

std::vector<IGrob*> Children(IGrob* container) {
  std::vector<IGrob*> children;
  for (ULong i = 0; i < ContainerOf(container)->GetNumSubGrobs(); ++i) children.push_back(ContainerOf(container)->GetSubGrob(i));
  return children;
}

}  // namespace

TEST_F(GrobTest, ContainersKeepChildrenInOrderAndMoveThemWithTheirParent) {
  AutoPtr<IGrob> left = MakeContainer();
  AutoPtr<IGrob> right = MakeContainer();
  AutoPtr<IGrob> a = MakeGrob(), b = MakeGrob(), c = MakeGrob();
  for (IGrob* child : {a.Get(), b.Get(), c.Get()}) ContainerOf(left)->AddSubGrob(child);
  ContainerOf(left)->AddSubGrob(b);  // already a child: stays where it is
  EXPECT_EQ(Children(left), (std::vector<IGrob*>{a, b, c}));
  EXPECT_EQ(b->GetParent(), ContainerOf(left));
  EXPECT_EQ(ContainerOf(left)->GetSubGrob(3), nullptr);

  // Moving a child to another container takes it out of the first.
  std::vector<std::pair<IGrobContainer*, IGrobContainer*>> moves;
  CGrobProbe probe;
  probe.Listen(b, {"SetParent"});
  probe.action = [&](Core::CNotificationInfo* info) {
    auto* parent = static_cast<CGrobParentNotificationInfo*>(info);
    moves.emplace_back(parent->m_pOldParent, parent->m_pNewParent);
  };
  ContainerOf(right)->AddSubGrob(b);
  EXPECT_EQ(Children(left), (std::vector<IGrob*>{a, c}));
  EXPECT_EQ(Children(right), std::vector<IGrob*>{b});
  EXPECT_EQ(moves, (std::vector<std::pair<IGrobContainer*, IGrobContainer*>>{{ContainerOf(left), nullptr},
                                                                              {nullptr, ContainerOf(right)}}));

  // Removing a grob that is not a child does nothing; removing a child clears its parent.
  ContainerOf(right)->RemoveSubGrob(a);
  ContainerOf(right)->RemoveSubGrob(nullptr);
  EXPECT_EQ(a->GetParent(), ContainerOf(left));
  ContainerOf(left)->RemoveSubGrob(a);
  EXPECT_EQ(a->GetParent(), nullptr);
  ContainerOf(left)->ClearSubGrobs();
  EXPECT_EQ(ContainerOf(left)->GetNumSubGrobs(), 0u);
  EXPECT_EQ(c->GetParent(), nullptr);
}

TEST_F(GrobTest, DescendantsAreFoundAndATreeCannotHoldItself) {
  AutoPtr<IGrob> root = MakeContainer();
  AutoPtr<IGrob> panel = MakeContainer();
  AutoPtr<IGrob> button = MakeGrob();
  AutoPtr<IGrob> stranger = MakeGrob();
  ContainerOf(root)->AddSubGrob(panel);
  ContainerOf(panel)->AddSubGrob(button);
  struct Case {
    IGrob* grob;
    IGrob* ancestor;
    bool descendant;
  } cases[] = {
      {button, panel, true}, {button, root, true}, {panel, root, true},     {root, button, false},
      {button, button, false}, {button, stranger, false}, {button, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.grob->IsDescendantOf(c.ancestor), c.descendant);

  // Holding an ancestor, or itself, would make the tree loop: refused, and nothing moves.
  for (IGrob* ancestor : {root.Get(), panel.Get()}) {
    EXPECT_NE(ErrorOf([&] { ContainerOf(panel)->AddSubGrob(ancestor); }), "<no error>");
  }
  EXPECT_EQ(Children(root), std::vector<IGrob*>{panel});
  EXPECT_EQ(Children(panel), std::vector<IGrob*>{button});
  EXPECT_EQ(root->GetParent(), nullptr);
}

TEST_F(GrobTest, AContainerThatGoesLeavesItsChildrenWithoutAParent) {
  AutoPtr<IGrob> child = MakeGrob();
  IGrobContainer* gone = nullptr;
  std::vector<IGrobContainer*> newParents;
  CGrobProbe probe;
  probe.Listen(child, {"SetParent"});
  probe.action = [&](Core::CNotificationInfo* info) {
    newParents.push_back(static_cast<CGrobParentNotificationInfo*>(info)->m_pNewParent);
  };
  {
    AutoPtr<IGrob> container = MakeContainer();
    gone = ContainerOf(container);
    ContainerOf(container)->AddSubGrob(child);
  }
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(newParents, (std::vector<IGrobContainer*>{gone, nullptr}));
}

namespace {

Render::IRenderSystemClient* RenderClientOf(IGrob* grob) {
  return static_cast<Render::IRenderSystemClient*>(grob->GetInterface(Render::IRenderSystemClient::iid));
}

// The container's sub-objects as the render system walks them, up to one past the last.
std::vector<Render::IRenderSystemClient*> SubObjects(Render::IRenderSystemClient* client) {
  std::vector<Render::IRenderSystemClient*> found;
  const ULong count = client->GetNumSubObjects(nullptr);
  for (ULong i = 0; i <= count; ++i) {
    Render::IRenderSystemClient* sub = client;
    Math::CTransformf transform{};
    transform.translation = {1, 2, 3};
    client->GetSubObject(i, sub, transform);
    EXPECT_EQ(transform.translation, (Math::CPoint3f{1, 2, 3}));
    found.push_back(sub);
  }
  return found;
}

}  // namespace

// As a render client a container is a group of its drawn children (here containers themselves),
// in their order, passing over the others; it has no material, buffers or place of its own.
TEST_F(GrobTest, AContainerDrawsTheChildrenThatAreRenderClientsInOrder) {
  AutoPtr<IGrob> container = MakeContainer();
  Render::IRenderSystemClient* client = RenderClientOf(container);
  ASSERT_NE(client, nullptr);
  AutoPtr<IGrob> plain = MakeGrob(), first = MakeContainer(), other = MakeGrob(), second = MakeContainer();
  for (IGrob* child : {plain.Get(), first.Get(), other.Get(), second.Get()}) ContainerOf(container)->AddSubGrob(child);
  ASSERT_EQ(RenderClientOf(plain), nullptr);

  EXPECT_EQ(SubObjects(client),
            (std::vector<Render::IRenderSystemClient*>{RenderClientOf(first), RenderClientOf(second), nullptr}));
  ContainerOf(container)->RemoveSubGrob(first);
  EXPECT_EQ(SubObjects(client), (std::vector<Render::IRenderSystemClient*>{RenderClientOf(second), nullptr}));
  EXPECT_EQ(SubObjects(RenderClientOf(second)), std::vector<Render::IRenderSystemClient*>{nullptr});

  EXPECT_EQ(client->GetMaterial(), nullptr);
  EXPECT_EQ(client->GetVertexBuffer(), nullptr);
  EXPECT_EQ(client->GetIndexBuffer(), nullptr);
  EXPECT_EQ(client->GetLocalOrigin(), nullptr);
  EXPECT_EQ(client->GetLocalMatrix(), nullptr);
  client->RenderPrimitives(nullptr);  // nothing of its own to draw
}
