/*
 * Registers the app's component classes with the engine's ComponentRegistry, all from one function
 * that does its work on the first call only. The shell's components go first, then services and
 * shared widgets, the account screens, the lobby and course board, and the book activities, with
 * developer pieces last. SignManager is also installed on the way. A new component needs the
 * include that defines it and a line of its own in the list; the headings only group the lines for
 * the reader.
 */
#include "app/AppComponents.h"

#include "account/Login.h"
#include "account/SignManager.h"
#include "account/UIJoinPage.h"
#include "account/UIJoinSteper.h"
#include "account/UILastLogins.h"
#include "account/UILogin.h"
#include "account/UILoginButton.h"
#include "account/UILoginPage.h"
#include "account/UIKakaoCalenderEvent.h"
#include "account/UIRegister.h"
#include "account/UISetting.h"
#include "account/UITerms.h"
#include "account/UIWithdrawal.h"
#include "app/AOSManager.h"
#include "app/IOSManager.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "app/ShellComponents.h"
#include "app/SoundManager.h"
#include "book/activities/UIActiWordPopup.h"
#include "book/activities/UIBookAudio.h"
#include "book/activities/UIPictureNarration.h"
#include "book/speech/TarvelSTT.h"
#include "book/speech/UIRecorder.h"
#include "book/activities/UIWordCheck.h"
#include "book/activities/UIWordFlash.h"
#include "book/activities/UIWordMatch.h"
#include "book/UIBookActivityResult.h"
#include "book/activities/UIBookQuiz.h"
#include "book/activities/UISummary.h"
#include "book/activities/UIUnscramble.h"
#include "book/activities/UIRPChange.h"
#include "book/activities/UIRoleItemBox.h"
#include "book/activities/UIRolePlaying.h"
#include "book/activities/UISequenceTelling.h"
#include "book/HBVideoPlayer.h"
#include "book/activities/UIAudioActiSeekBarItem.h"
#include "book/activities/UIBookIntro.h"
#include "book/activities/UIGapFil.h"
#include "book/activities/UIShadowing.h"
#include "book/activities/UIBookVideo.h"
#include "book/VideoLoading.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "engine/scene/ComponentRegistry.h"
#include "lobby/Lobby.h"
#include "lobby/UIConnClass.h"
#include "lobby/UIPicturePopup.h"
#include "lobby/UIProfile.h"
#include "lobby/UIBookSearch.h"
#include "lobby/UIDownBook.h"
#include "lobby/UIHomeworkPopup.h"
#include "lobby/UIHomeworkScroll.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UILobbyMenuItem.h"
#include "lobby/NotificationDisplayer.h"
#include "lobby/NotificationPopup.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "lobby/UICommunityNoticeItem.h"
#include "lobby/UIReply.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkGroup.h"
#include "lobby/UITalkItemMoreManager.h"
#include "lobby/UITalkMoreTab.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/ServerSelector.h"
#include "ui/CountryObject.h"
#include "ui/FileBrowser.h"
#include "ui/LTLabel.h"
#include "ui/MobileKeyboardManager.h"
#include "ui/RotZ.h"
#include "ui/ScaleAnim.h"
#include "ui/TMPOpenLink.h"
#include "ui/UICButton.h"
#include "ui/UICDropDown.h"
#include "ui/UICInputField.h"
#include "ui/UICPlayButton.h"
#include "ui/UICToggle.h"
#include "ui/UITutorial.h"
#include "ui/UITCopyObject.h"
#include "ui/UITModalManager.h"

// Repeated calls are harmless: the list is the initializer of a function-local static, which C++
// runs once, while a concurrent first call waits for it to finish. Nothing called from the list
// may call this function again, because re-entering the initialization of a static is undefined
// behaviour. If an exception leaves the list, the static counts as not initialized and the next
// call starts again from the top.
void RegisterAppComponents() {
  static const bool done = [] {
    using engine::ComponentRegistry;
    // The shell's own registrations run inside the same block, so they share its once-only rule
    // and a caller of this function need not make them separately.
    RegisterShellComponents();
    ComponentRegistry::Register<MobileManager>();
    // The Android bridge is registered without a platform condition, as is IOSManager near the
    // end, so the list is the same on every platform. AOSManager receives its MobileManager
    // through Init, not through the order of these lines.
    ComponentRegistry::Register<AOSManager>();
    ComponentRegistry::Register<Model>();
    ComponentRegistry::Register<GSConn>();
    ComponentRegistry::Register<PacketWaiter>();
    ComponentRegistry::Register<SoundManager>();
    ComponentRegistry::Register<LTLabel>();
    // The app's own button and toggle are components too, so they are listed like the screens.
    // UITerms declares fields of both types, and UIWithdrawal has a toggle field.
    ComponentRegistry::Register<UICButton>();
    ComponentRegistry::Register<UICToggle>();
    ComponentRegistry::Register<UITutorial>();
    ComponentRegistry::Register<UICInputField>();
    ComponentRegistry::Register<MobileKeyboardManager>();
    ComponentRegistry::Register<TMPOpenLink>();
    ComponentRegistry::Register<UICPlayButton>();
    ComponentRegistry::Register<ScaleAnim>();
    ComponentRegistry::Register<RotZ>();
    ComponentRegistry::Register<UITCopyObject>();
    ComponentRegistry::Register<UITModalManager>();
    ComponentRegistry::Register<CountryObject>();
    // The account screens start here. Login, UILogin and UILoginPage are three separate classes
    // despite their similar names, and each has its own line.
    ComponentRegistry::Register<Login>();
    ComponentRegistry::Register<UILogin>();
    ComponentRegistry::Register<UILoginPage>();
    ComponentRegistry::Register<UILastLogins>();
    ComponentRegistry::Register<UILoginButton>();
    ComponentRegistry::Register<UIJoinPage>();
    ComponentRegistry::Register<UIJoinSteper>();
    // The concrete popup is registered, not UITermsBase: the base has a pure virtual Open and
    // cannot be created. Code that knows only the base still reaches this class through that
    // virtual call.
    ComponentRegistry::Register<UITerms>();
    // UISetting is listed under its own type; its base UILinkAccount has no line in this list.
    ComponentRegistry::Register<UISetting>();
    ComponentRegistry::Register<UIRegister>();
    ComponentRegistry::Register<UIKakaoCalenderEvent>();
    ComponentRegistry::Register<UIWithdrawal>();
    ComponentRegistry::Register<SignManager>();
    // Not a registration but a setup call. Its place in this block makes it run once, directly
    // after SignManager's type has been registered.
    SignManager::Install();
    // The lobby.
    ComponentRegistry::Register<Lobby>();
    ComponentRegistry::Register<UILobby>();
    ComponentRegistry::Register<UILobbyMenu>();
    ComponentRegistry::Register<UILobbyMenuItem>();
    ComponentRegistry::Register<UIQNBookCover>();
    ComponentRegistry::Register<UIMainTutorial>();
    ComponentRegistry::Register<NotificationPopup>();
    ComponentRegistry::Register<NotificationDisplayer>();
    ComponentRegistry::Register<UIDownBook>();
    ComponentRegistry::Register<UIVXBook>();
    ComponentRegistry::Register<UIConnClass>();
    // UIClassList and the three classes after it have no include of their own name; another header
    // above defines them. The same holds for several later entries, such as UISearchResult,
    // RecTimer and HBVimeoPlayer, so an include whose name seems unused may still be needed here.
    ComponentRegistry::Register<UIClassList>();
    ComponentRegistry::Register<UIClassItem>();
    ComponentRegistry::Register<UIAddClass>();
    ComponentRegistry::Register<UILinkClass>();
    ComponentRegistry::Register<UIHomeworkScroll>();
    ComponentRegistry::Register<UIHomworkItem>();
    ComponentRegistry::Register<UIHomeworkPopup>();
    ComponentRegistry::Register<UIHomeworkActiScr>();
    ComponentRegistry::Register<UIProfile>();
    ComponentRegistry::Register<UIPicturePopup>();
    ComponentRegistry::Register<UIBookSearch>();
    ComponentRegistry::Register<UISearchResult>();
    // The groups follow where a class is used, not its folder: this one comes from the book folder
    // but stands with the lobby.
    ComponentRegistry::Register<UIBookUnitItem>();
    // The course board.
    ComponentRegistry::Register<UIStudyTalk>();
    ComponentRegistry::Register<UIStudyTalkItem>();
    ComponentRegistry::Register<UICommunityNoticeItem>();
    ComponentRegistry::Register<UITalkGroup>();
    ComponentRegistry::Register<UITalkMoreTab>();
    ComponentRegistry::Register<UITalkItemMoreManager>();
    ComponentRegistry::Register<UIReply>();
    // This entry and the next also come from the book folder, though they stand under the course
    // board.
    ComponentRegistry::Register<UIBtnBookActivity>();
    ComponentRegistry::Register<UIBookActivityResult>();
    // The sentence activities.
    ComponentRegistry::Register<UIUnscrambleItem>();
    ComponentRegistry::Register<UIUnscramble>();
    ComponentRegistry::Register<UISummaryItem>();
    ComponentRegistry::Register<UISummary>();
    ComponentRegistry::Register<UIBookQuizExample>();
    ComponentRegistry::Register<UIBookQuiz>();
    // Sequence telling and role play.
    ComponentRegistry::Register<UISequenceTelling>();
    ComponentRegistry::Register<UIRPItem>();
    ComponentRegistry::Register<UIRolePlaying>();
    ComponentRegistry::Register<UIRoleSelectItem>();
    ComponentRegistry::Register<UIRoleItemBox>();
    ComponentRegistry::Register<UIRolePlayingResult>();
    ComponentRegistry::Register<UIRoleActorItem>();
    ComponentRegistry::Register<UIRoleActorSelector>();
    ComponentRegistry::Register<UIRPChangeItem>();
    ComponentRegistry::Register<UIRPChange>();
    // The word activities.
    ComponentRegistry::Register<UIActiWordPopup>();
    // The recording and speech classes stand with the word activities, although the headers
    // included for them are in the book's speech folder.
    ComponentRegistry::Register<UIRecorder>();
    ComponentRegistry::Register<RecTimer>();
    ComponentRegistry::Register<STTRecAnim>();
    ComponentRegistry::Register<STTRecEffect>();
    ComponentRegistry::Register<TarvelSTT>();
    ComponentRegistry::Register<STTManager>();
    ComponentRegistry::Register<UISTTAccuracy>();
    ComponentRegistry::Register<UISTTRepeat>();
    ComponentRegistry::Register<UIWordMatchItem>();
    ComponentRegistry::Register<UIWordBoard>();
    ComponentRegistry::Register<UIWordFlash>();
    ComponentRegistry::Register<UIWordMatch>();
    ComponentRegistry::Register<UIWordCheck>();
    ComponentRegistry::Register<VideoLoading>();
    // The video player and the book video screen.
    ComponentRegistry::Register<HBVimeoVideoController>();
    ComponentRegistry::Register<HBVimeoPlayer>();
    ComponentRegistry::Register<HBVideoPlayer>();
    ComponentRegistry::Register<UIBookVideoItem>();
    ComponentRegistry::Register<UIBookVideo>();
    // The listen-and-repeat screens.
    ComponentRegistry::Register<UIAudioActiSeekBarItem>();
    ComponentRegistry::Register<UIBookIntro>();
    ComponentRegistry::Register<UIGapFil>();
    ComponentRegistry::Register<UIShadowing>();
    // The sentence cards.
    ComponentRegistry::Register<UIPictureNarration>();
    ComponentRegistry::Register<UIBookAudio>();
    // Developer and leftover pieces.
    ComponentRegistry::Register<ServerSelector>();
    ComponentRegistry::Register<IOSManager>();
    ComponentRegistry::Register<FileBrowser>();
    ComponentRegistry::Register<UICDropDown>();
    // The value only gives the static something to hold; it is reached once every line above has
    // run.
    return true;
  }();
  (void)done;
}
