#pragma once
// The plugin's message dialog: a title, a message and up to two buttons. Showing and hiding the
// dialog's object is the caller's business.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game::ZizuVazUdivaz {

class PopUpDialogHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> popUpDailog;
  engine::Ref<engine::Text> titleField;
  engine::Ref<engine::Text> messageField;
  engine::Ref<engine::Button> positiveBtn;
  engine::Ref<engine::Button> negativeBtn;
  engine::Ref<engine::Text> _positiveBtnLabel;
  engine::Ref<engine::Text> _negativeBtnLabel;
  std::function<void()> _onPositiveBtnClicked;
  std::function<void()> _onNegativeBtnClicked;

  void ShowPopUpWithNoButton(const std::string& title, const std::string& message, bool hideTitle = false);
  void ShowPopUpWithSingleButton(const std::string& title, const std::string& message, const std::string& btnLabel,
                                 std::function<void()> onBtnClick, bool hideTitle = false);
  void ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                 const std::string& positivebtnLabel, std::function<void()> onPositiveBtnClick,
                                 const std::string& negativebtnLabel, std::function<void()> onNegativeBtnClick,
                                 bool hideTitle = false);
  // Empty texts, no listeners, both buttons and the title hidden.
  void ResetPopUpDialog();
  void OnPositiveButtonClick();
  void OnNegativeBtnClick();
  void HidePopUpDialog() {}
  std::string GetLocalizedString(const std::string&) { return {}; }

 protected:
  void Start() override;
};

}  // namespace game::ZizuVazUdivaz
