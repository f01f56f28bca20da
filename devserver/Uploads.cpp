/*
 * Keeps each upload as a file plus a row in the store's uploads table. Save makes a random name
 * and hands over to SaveAs, which checks the name, writes a temporary file, renames it and then
 * records it. Find and Remove go by the table first, so a path is built only from a name that has
 * a row.
 */
#include "devserver/Uploads.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

#include "devserver/Secrets.h"
#include "devserver/Store.h"
#include "engine/runtime/Clock.h"

namespace devserver {

std::string Uploads::Save(std::string_view userNo, std::string_view kind, std::string_view bytes,
                          std::string_view extension) {
  if (extension.empty() || extension.size() > 8) throw std::invalid_argument("an upload's extension is 1 to 8 letters and digits");
  std::string ext;
  for (char c : extension) {
    if (!std::isalnum(static_cast<unsigned char>(c))) throw std::invalid_argument("an upload's extension is 1 to 8 letters and digits");
    // Lowered because SaveAs accepts only a to z: "PNG" is stored as "png". The cast avoids
    // passing a negative char, which the function does not allow.
    ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return SaveAs(userNo, kind, bytes, RandomHex(16) + "." + ext);
}

std::string Uploads::SaveAs(std::string_view userNo, std::string_view kind, std::string_view bytes,
                            std::string_view madeName) {
  const std::size_t dot = madeName.find('.');
  // For "post-12.png" dot is 7 and the size 11, so both sides have text; ".png" and "a." fail. The
  // loop then allows a dot only at that index, which refuses a second one, and dashes only before
  // it.
  bool good = dot != std::string_view::npos && dot > 0 && dot + 1 < madeName.size() && madeName.size() <= 80;
  for (std::size_t i = 0; good && i < madeName.size(); ++i) {
    const char c = madeName[i];
    good = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (i < dot && c == '-') || (i == dot);
  }
  if (!good) throw std::invalid_argument("an upload's name is letters, digits and dashes, a dot and an extension");
  const std::string name(madeName);
  const std::filesystem::path folder = store_.uploadFolder();
  const std::filesystem::path file = folder / name;
  // This name has two dots, so it can never equal an upload's name.
  const std::filesystem::path temp = folder / (name + ".part");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings a write error to light before the stream is tested, and the block closes the
    // file before the rename.
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      throw std::runtime_error("the upload cannot be written to " + folder.string());
    }
  }
  // The file is whole before the store names it; a file the store never came to name is only
  // litter, never served.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("the upload cannot be written to " + folder.string());
  }
  try {
    store_.Write([&] {
      store_.Run("INSERT OR REPLACE INTO uploads(name, user_no, kind, size, created) VALUES (?1, ?2, ?3, ?4, ?5)", name, userNo, kind,
                 static_cast<std::int64_t>(bytes.size()), engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"));
    });
  } catch (...) {
    std::filesystem::remove(file, ec);
    throw;
  }
  return name;
}

std::optional<std::filesystem::path> Uploads::Find(std::string_view name) const {
  // Only the row is checked; the file itself may be absent.
  const bool known = store_.Read([&] { return store_.Query("SELECT 1 FROM uploads WHERE name = ?1", name).Next(); });
  if (!known) return std::nullopt;
  return store_.uploadFolder() / std::string(name);
}

bool Uploads::Remove(std::string_view name) {
  // The row goes before the file, so a stop in between leaves an unnamed file, not a name without
  // one. Changes is read inside the same Write, before another thread can alter the count.
  const bool removed = store_.Write([&] {
    store_.Run("DELETE FROM uploads WHERE name = ?1", name);
    return store_.Changes() > 0;
  });
  if (removed) {
    std::error_code ec;
    std::filesystem::remove(store_.uploadFolder() / std::string(name), ec);
  }
  return removed;
}

}  // namespace devserver
