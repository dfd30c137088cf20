/*
 * Builds one hidden dialog that is reused for every message: Show replaces both texts before
 * activating it, and Close, which the OK button also calls, deactivates it. No queue is kept, so a
 * second Show replaces the message on screen.
 */
#include "menu/shop_notice.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "menu/shop_widgets.h"

namespace fw {

ShopNotice* ShopNotice::Create(engine::GameObject& parent) {
    engine::GameObject* box = shop::AddDialog(parent, "ShopNotice", {1000.0f, 520.0f});
    // AddDialog hands back the inner box. The component goes on the box's parent, so switching its
    // own gameObject hides the whole dialog.
    engine::GameObject* dialog = box->transform.Parent()->gameObject;
    auto* notice = dialog->AddComponent<ShopNotice>();
    notice->lbTitle = shop::AddText(*box, "Title", {0.0f, -170.0f}, "", 56, shop::Gold);
    engine::Label* text =
        shop::AddText(*box, "Text", {0.0f, -20.0f}, "", 36, shop::Ink, engine::TextAlignH::Center, false);
    text->maxWidth = 860.0f;
    notice->lbText = text;
    shop::AddButton(*box, "OK", "ui_btn_green", {0.0f, 170.0f}, {300.0f, 104.0f}, "OK", 48,
                    [notice] { notice->Close(); });
    dialog->SetActive(false);
    return notice;
}

void ShopNotice::Show(const std::string& title, const std::string& text) {
    if (engine::Label* t = lbTitle.Get()) t->text = title;
    if (engine::Label* t = lbText.Get()) t->text = text;
    gameObject->SetActive(true);
}

void ShopNotice::Close() { gameObject->SetActive(false); }
bool ShopNotice::IsShowing() const { return gameObject->ActiveSelf(); }

}  // namespace fw
