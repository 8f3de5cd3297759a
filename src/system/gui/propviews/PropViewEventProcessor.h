#pragma once
// The base of the property views: the behaviour of a small panel that shows one named value, kept
// in a value property of the view's own grob ("PropViewData.<t>PropValue"). Whoever shows a
// grob's property links that value property to it; the view never talks to the shown grob.
// "PropViewData.sPropertyName" is the name, shown by the label "PropNameText" through a link.
// The typed views keep their value and their parts in step: edit boxes "Edit0" to "Edit3",
// which tell the view of an edit by invoking "TextChanged" on it with their own instance id, or a
// "CheckButton" whose pressed state is linked to the value.
//
// Each view looks only for the parts its type uses; a view whose file lacks one does without it,
// and Init logs one warning per missing part naming the grob and the part.
#include <array>
#include <initializer_list>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CPropViewEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 43610;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CPropViewEventProcessor";

  // The parts, by "sName".
  static constexpr const char* kNameText = "PropNameText";
  static constexpr const char* kCheckButton = "CheckButton";
  static constexpr std::array<const char*, 4> kEditBoxes = {"Edit0", "Edit1", "Edit2", "Edit3"};

  enum Message : ULong { eTextChanged = eGUIMessageCount, eMessageCount };

  // The plain view: a name and its label, no value.
  CPropViewEventProcessor() : CPropViewEventProcessor({kNameText}) {}
  const char* GetName() override { return "CPropViewEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  // A view that uses the parts of these names.
  explicit CPropViewEventProcessor(std::initializer_list<const char*> parts) : m_parts(parts) {}
  ~CPropViewEventProcessor() override;

  // A typed view adds its value property here, after the name, and answers its handle.
  virtual ULong AddValueProperty() { return 0; }
  // An edit box of the view told of an edit; `sender` is whatever grob invoked "TextChanged".
  virtual void OnTextChanged(Voxadel::IGrob*) {}

  // 0 in the plain view.
  ULong ValueHandle() const { return m_valueHandle; }
  // "Edit<index>" when the view uses it and its file has it as an edit box, else null.
  Voxadel::IGrob* EditBox(std::size_t index) const;
  // The handle of that edit box's "EditBoxData.sText" (0 without the edit box).
  ULong EditTextHandle(std::size_t index) const { return m_editTextHandles.at(index); }
  // Which of the view's edit boxes `grob` is, or kEditBoxes.size() for none of them.
  std::size_t EditBoxIndex(const Voxadel::IGrob* grob) const;

private:
  void LinkNameText();
  void FindEditBoxes();
  void LinkCheckButton();
  // The property if the grob still has it (someone else may have removed it).
  void RemoveOwnProperty(ULong& handle);

  CNamedChildren m_parts;
  ULong m_nameHandle = 0;
  ULong m_valueHandle = 0;
  std::array<ULong, kEditBoxes.size()> m_editTextHandles{};
};

}  // namespace Varnoth::Wexel
