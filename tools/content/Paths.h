// Picture paths shared by the art recipes and the layouts that show them.
// Paths the game code names itself are spelled as it spells them; the
// rest are the sample content's own.
#pragma once

namespace content {
namespace path {

// Buttons: nine-slice faces without labels (labels are widgets).
constexpr const char* kBtnBlue = "uires/ui_3rd/common/button/btn_blue.png";
// Each face is paired with a "_press" picture in the same folder for its pressed state.
constexpr const char* kBtnBluePress = "uires/ui_3rd/common/button/btn_blue_press.png";
constexpr const char* kBtnGreen = "uires/ui_3rd/common/button/btn_green.png";
constexpr const char* kBtnGreenPress = "uires/ui_3rd/common/button/btn_green_press.png";
constexpr const char* kBtnRed = "uires/ui_3rd/common/button/btn_red.png";
constexpr const char* kBtnRedPress = "uires/ui_3rd/common/button/btn_red_press.png";
constexpr const char* kBtnOrange = "uires/ui_3rd/common/button/btn_orange.png";
constexpr const char* kBtnOrangePress = "uires/ui_3rd/common/button/btn_orange_press.png";
constexpr const char* kBtnClose = "uires/ui_3rd/common/button/btn_close.png";
constexpr const char* kBtnClosePress = "uires/ui_3rd/common/button/btn_close_press.png";
// A tab shows kTab when idle and kTabOn both when pressed and when disabled, so a disabled tab
// looks like the selected one.
constexpr const char* kTab = "uires/ui_3rd/common/button/tab.png";
constexpr const char* kTabOn = "uires/ui_3rd/common/button/tab_on.png";

// Boxes (nine-slice).
constexpr const char* kPanelBox = "uires/ui_3rd/common/bg/panel_box.png";
// Nine-slice boxes are stretched by the widget's own slice margins, so one small picture serves
// any size; kToastBox backs the loudspeaker strip at 640 x 44.
constexpr const char* kInsetBox = "uires/ui_3rd/common/bg/inset_box.png";
constexpr const char* kDim = "uires/ui_3rd/common/bg/dim.png";
constexpr const char* kToastBox = "uires/ui_3rd/common/bg/toast_box.png";
constexpr const char* kFrameOrange = "uires/ui_3rd/common/bg/frame_orange.png";

// Marks and small pictures.
constexpr const char* kNewPoint = "uires/ui_3rd/common/image/new_point.png";
constexpr const char* kFullPoint = "uires/ui_3rd/common/image/full_point.png";
constexpr const char* kNewTag = "uires/ui_3rd/common/image/new.png";
constexpr const char* kOpenTag = "uires/ui_3rd/common/image/open.png";
constexpr const char* kStarOn = "uires/ui_3rd/common/image/star_1.png";
constexpr const char* kStarOff = "uires/ui_3rd/common/image/star_2.png";
constexpr const char* kLight = "uires/ui_3rd/common/image/light.png";
constexpr const char* kWhite = "uires/ui_3rd/common/image/white.png";
constexpr const char* kBlack = "uires/ui_3rd/common/image/black.png";
constexpr const char* kArrowDown = "uires/ui_3rd/common/image/arrow_down.png";
constexpr const char* kArrowLeft = "uires/ui_3rd/common/image/arrow_left.png";
constexpr const char* kArrowRight = "uires/ui_3rd/common/image/arrow_right.png";
constexpr const char* kFightIcon = "uires/ui_3rd/common/image/fight_force.png";
// Shown at full size in the chat drawer and at 0.8 scale on the loudspeaker strip.
constexpr const char* kSpeaker = "uires/ui_3rd/common/image/speaker.png";
// Stretched as a nine-slice to 340 x 56 for the chat input field.
constexpr const char* kEditField = "uires/ui_3rd/common/image/edit_field.png";

// Bars.
constexpr const char* kBarBg = "uires/ui_3rd/common/bar/bar_bg.png";
constexpr const char* kBarFill = "uires/ui_3rd/common/bar/bar_fill.png";
constexpr const char* kBarRed = "uires/ui_3rd/common/bar/bar_red.png";
constexpr const char* kBarBlue = "uires/ui_3rd/common/bar/bar_blue.png";
constexpr const char* kRoleBarBg = "uires/ui_3rd/common/bar/role_anger_bg.png";
constexpr const char* kRoleHealth1 = "uires/ui_3rd/common/bar/role_health_1.png";
constexpr const char* kRoleAnger = "uires/ui_3rd/common/bar/role_anger.png";

// Digits for label atlases: "0" to "9" then ":".
constexpr const char* kDigits = "uires/ui_3rd/common/font/digits.png";
// One glyph cell of kDigits in pixels; the atlas holds 11 cells, '0' to '9' then ':', so a glyph's
// cell index is its place in that list.
constexpr int kDigitW = 20;
constexpr int kDigitH = 28;

// Login.
constexpr const char* kLoginBg = "uires/ui_3rd/login/login_bg.jpg";
// The login background is the only JPEG path here, so that picture carries no transparency; the
// title stays PNG so it can have some.
constexpr const char* kLoginLogo = "uires/ui_3rd/login/title.png";

// Battle panel.
constexpr const char* kBattleDir = "uires/ui_3rd/common/function/battle_scene/";

}  // namespace path
}  // namespace content
