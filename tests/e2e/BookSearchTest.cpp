#include <gtest/gtest.h>

#include <string>

#include "app/ScreenLoading.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIBookSearch.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"

namespace {

constexpr const char* kSearch = "quendle/book_search_list";
constexpr const char* kInput = "UIBookSearch/window/inpSearch";

// A learner searches the catalogue from the lobby and opens a book from the results.
class BookSearchTest : public apptest::GuestLobbyTest {
 protected:
  UIBookSearch* search() { return menu() ? menu()->uiSearch.get() : nullptr; }
  UISearchResult* results() { return menu() ? menu()->uiSearchResult.get() : nullptr; }
  std::size_t Searches() const { return server->RequestCount(std::string("/") + kSearch); }
  bool SearchOpen() { return search() && search()->gameObject()->activeSelf(); }
  bool ResultsOpen() { return results() && results()->gameObject()->activeSelf(); }
  // The search popup open with this text typed.
  bool TypeSearch(const std::string& text) {
    if (!SearchOpen() && !Tap("top/btnSearch")) return false;
    StepFramesReal(2);
    return SearchOpen() && TypeInto(kInput, text);
  }
  bool WaitForResults(std::size_t searches) {
    return StepUntilReal([&] { return Searches() == searches && ResultsOpen() && !SearchOpen() && !OverlayUp(); });
  }
  std::vector<std::string> TileNames() {
    std::vector<std::string> names;
    for (const auto& tile : results()->bookList())
      if (tile) names.push_back(tile->bookCover().name);
    return names;
  }
};

TEST_F(BookSearchTest, OnlyTheDoneKeyOrTheButtonSearchesAndATileOpensItsBook) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_NE(search(), nullptr);
  ASSERT_NE(results(), nullptr);

  // Blank text sends nothing, whichever way it is submitted.
  ASSERT_TRUE(TypeSearch("   "));
  engine::testing::Type("\n");
  ASSERT_TRUE(Tap(search()->btnSearch->gameObject()));
  StepFramesReal(5);
  EXPECT_EQ(Searches(), 0u);
  EXPECT_TRUE(SearchOpen());

  // Leaving the field or the popup never searches; closing empties the field.
  ASSERT_TRUE(TypeSearch("moon"));
  engine::testing::PressBack();
  ASSERT_TRUE(StepUntilReal([&] { return !SearchOpen(); }));
  EXPECT_EQ(Searches(), 0u);
  EXPECT_EQ(search()->inpSearch->text(), "");

  // The done key sends the text as typed; the title shows it the same way.
  ASSERT_TRUE(TypeSearch("  the  "));
  engine::testing::Type("\n");
  ASSERT_TRUE(WaitForResults(1));
  const auto sent = server->LastRequest(std::string("/") + kSearch);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->fields.Get("search"), "  the  ");
  EXPECT_EQ(results()->lbTitle->text(), "Results for '  the  '");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Pip the Busy Hen", "The Garden Map"}));

  // A search from the results replaces their tiles.
  ASSERT_TRUE(Tap(results()->btnSearch->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return SearchOpen(); }));
  ASSERT_TRUE(TypeSearch("moon"));
  ASSERT_TRUE(Tap(search()->btnSearch->gameObject()));
  ASSERT_TRUE(WaitForResults(2));
  ASSERT_EQ(TileNames(), (std::vector<std::string>{"Moon Boat"}));

  // Downloading from a result tile updates the shelf's tile of that book.
  UIQNBookCover* tile = results()->bookList()[0].get();
  UIQNBookCover* shelfTile = menu()->FindBook(tile->bookCover().courseId);
  ASSERT_NE(shelfTile, nullptr);
  ASSERT_NE(shelfTile, tile);
  EXPECT_FALSE(shelfTile->btnDelete->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntilReal([&] { return tile->isDownImage; }));
  ASSERT_TRUE(Tap(tile->btnDown->gameObject()));
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([&] { return !tile->stopDownBook.IsRunning() && AlertShown(); }, 30));
  ASSERT_TRUE(TapAlertYes());
  EXPECT_TRUE(tile->btnDelete->gameObject()->activeSelf());
  EXPECT_TRUE(shelfTile->btnDelete->gameObject()->activeSelf()) << "the shelf tile follows";

  // Opening the tile shows the book page and closes the results.
  const int courseId = tile->bookCover().courseId;
  ASSERT_TRUE(Tap(tile->btnCover->gameObject()));
  UIVXBook* book = menu()->uiBook.get();
  ASSERT_TRUE(StepUntilReal([&] { return book->gameObject()->activeSelf() && !ResultsOpen(); }));
  EXPECT_EQ(book->bookCover().courseId, courseId);
  EXPECT_TRUE(results()->bookList().empty());

  ASSERT_TRUE(StepUntilReal([&] { return !book->isShortCutRunning() && !OverlayUp(); }));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

}  // namespace
