/*
 * Loads pictures and sounds as coroutines that send a request, wait until it is done, decode the
 * bytes and then show or play the result. A web picture comes from the cache when its file exists
 * and its version has not changed, and from the network otherwise; a fresh download is shown
 * first, then written to disk, and its version goes into the save record last. Local picture files
 * bypass that cache and resize the widget to suit the picture. Failed loads are logged and
 * reported through the callback, if one was given.
 */
#include "ui/ImageCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "app/SaveData.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafePath.h"
#include "engine/web/WebRequest.h"
#include "net/Address.h"
#include "ui/Utils.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPixelsPerUnit = 100.0f;
// Covers and post pictures come from outside; a larger one is refused before it is decoded.
constexpr int kMaxPictureSide = 4096;

// Fetches an address (web or file://) into memory; the result is read once it is done.
engine::WebRequest Fetch(const std::string& url) {
  engine::WebRequest request = engine::WebRequest::Get(url);
  request.SetTimeout(ImageCache::kFetchTimeout);
  request.Send();
  return request;
}

// A view, not a copy: the string has to outlive the decoding that reads it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The decoded picture; none when the bytes are no picture the engine can read.
std::shared_ptr<engine::Texture2D> Decode(const std::string& bytes, const std::string& name) {
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::FromImage(Bytes(bytes), name, kMaxPictureSide);
  // A placeholder texture counts as a failure, so it is neither shown nor written to the cache.
  if (!texture || texture->isPlaceholder()) return nullptr;
  return texture;
}

void Show(engine::Image* image, const std::shared_ptr<engine::Texture2D>& texture) {
  // The new sprite goes in before the object is activated, so the widget does not appear with its
  // old picture.
  image->SetSprite(engine::Sprite::FromTexture(texture, kPixelsPerUnit));
  if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
}

}  // namespace

ImageCache::UriParts ImageCache::SplitUri(std::string_view uri) {
  // Kept on purpose: the query is split off first, as signed addresses carry "/" inside it.
  UriParts parts;
  // "img/a.png?s=x/y" gives base "img/", name "a.png" and version "s=x/y"; looking for the last
  // "/" in the whole text would cut inside the query.
  const std::size_t query = uri.find('?');
  // Without a "?" the position is npos, and substr then takes the whole address.
  const std::string_view path = uri.substr(0, query);
  const std::size_t slash = path.rfind('/');
  const std::size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.base = std::string(path.substr(0, fileStart));
  parts.name = std::string(path.substr(fileStart));
  // An address ending in a bare "?" has an empty version but still sets hasVersion, so an empty
  // version text alone does not mean there was no query.
  if (query != std::string_view::npos) {
    parts.version = std::string(uri.substr(query + 1));
    parts.hasVersion = true;
  }
  return parts;
}

engine::Routine ImageCache::DownloadImage(std::string uri, engine::Ref<engine::Image> image, bool isWord,
                                          std::string cachingName, bool bCaching, engine::Action<bool> fnLoaded) {
  const UriParts parts = SplitUri(uri);
  std::string fileName = parts.name;
  // With cachingName "apple" and an address file "12.png" the cache file is "apple.png".
  if (!cachingName.empty()) fileName = cachingName + fs::path(parts.name).extension().string();

  // While this stays empty, both the cache read and the cache write below are skipped.
  std::optional<fs::path> cachePath;
  if (engine::SafePathCheck check = engine::SafePath::CheckComponent(fileName); !check) {
    engine::Debug::LogWarning("Picture \"" + fileName + "\" is not cached: " + check.reason);
  } else if (Address::cacheImgPath.empty()) {
    engine::Debug::LogWarning("Picture \"" + fileName + "\" is not cached: the cache folder is not set");
  } else {
    engine::SafePathResult joined =
        engine::SafePath::JoinForWrite(Address::cacheImgPath, isWord ? "words/" + fileName : fileName);
    if (joined)
      cachePath = *joined.path;
    else
      engine::Debug::LogWarning("Picture \"" + fileName + "\" is not cached: " + joined.reason);
  }

  SaveData* saveData = saveDataSource ? saveDataSource() : nullptr;
  std::optional<std::string> recorded;
  if (saveData && saveData->cachingData.ContainsKey(parts.name)) recorded = saveData->cachingData.GetStr(parts.name);
  // An address without a query does not count as changed, so its cached file serves for as long as
  // it exists. With a query, a missing record differs from every version, even an empty one:
  // nothing recorded against "v=3" is a change, "v=3" against "v=3" is not.
  const bool changed = parts.hasVersion && recorded != parts.version;

  std::shared_ptr<engine::Texture2D> texture;
  // With an error code the file checks report a failure as "no such file" instead of throwing out
  // of the routine.
  std::error_code ec;
  if (cachePath && bCaching && !changed && fs::is_regular_file(*cachePath, ec)) {
    engine::WebRequest cached = Fetch(engine::WebRequest::FileUrl(*cachePath));
    // The request is a local of this routine, so it lives across the wait and the lambda's
    // reference to it stays valid.
    co_await engine::Until([&cached] { return cached.isDone(); });
    if (cached.result() == engine::WebResult::Success) texture = Decode(cached.text(), fileName);
    if (!texture) {
      // A damaged cache file would otherwise fail for as long as its version stays the same.
      engine::Debug::LogWarning("Cached picture " + cachePath->string() + " is unreadable; fetching it again");
      // The outcome of the removal is not looked at, because the download below goes ahead either
      // way.
      fs::remove(*cachePath, ec);
    }
  }

  bool downloaded = false;
  if (!texture) {
    // Put together from the parts again, which drops a bare "?" at the end, as an empty version
    // adds no query.
    const std::string url = parts.base + parts.name + (parts.version.empty() ? std::string() : "?" + parts.version);
    // Picture addresses come from replies: one must not read a file of the device.
    if (!Utils::IsWebAddress(url)) {
      engine::Debug::LogWarning("Picture not fetched, not a web address:\n" + engine::WebRequest::RedactUrl(url));
      if (fnLoaded) fnLoaded(false);
      co_return;
    }
    engine::WebRequest request = Fetch(url);
    co_await engine::Until([&request] { return request.isDone(); });
    if (request.result() != engine::WebResult::Success) {
      engine::Debug::LogWarning(request.error() + "\n" + engine::WebRequest::RedactUrl(url));
      if (fnLoaded) fnLoaded(false);
      co_return;
    }
    texture = Decode(request.text(), fileName);
    if (!texture) {
      engine::Debug::LogWarning("Not a picture:\n" + engine::WebRequest::RedactUrl(url));
      if (fnLoaded) fnLoaded(false);
      co_return;
    }
    downloaded = true;
  }

  // The image is asked for after the waits, as its widget may have been destroyed meanwhile. The
  // download is then still cached and still reported as loaded.
  if (engine::Image* target = image.get()) Show(target, texture);

  if (downloaded && bCaching && cachePath) {
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    // An empty encoding counts as a failure with its own message; otherwise the write supplies the
    // text for the warning.
    std::string error = png.empty() ? "PNG encoding failed" : std::string();
    const std::string_view data(reinterpret_cast<const char*>(png.data()), png.size());
    // Mode 0600 lets the file's owner alone read and write it.
    if (!png.empty() && engine::AtomicFile::Write(cachePath->string(), data, 0600, &error)) {
      // Re-read: another picture of the same name may have recorded its version meanwhile.
      saveData = saveDataSource ? saveDataSource() : nullptr;
      // A download that replaced a damaged cache file may find its version already on record, and
      // then the save is spared.
      if (parts.hasVersion && saveData &&
          (!saveData->cachingData.ContainsKey(parts.name) || saveData->cachingData.GetStr(parts.name) != parts.version)) {
        saveData->cachingData.SetStr(parts.name, parts.version);
        saveData->Save();
      }
    } else {
      engine::Debug::LogWarning("Picture " + cachePath->string() + " not cached: " + error);
    }
  }

  // Success is reported a frame after the picture was set, whereas the failure paths above call
  // back at once.
  co_await engine::NextFrame();
  if (fnLoaded) fnLoaded(true);
}

// Example with a 400x300 widget, an 800x400 picture and a zero maxSize: the limit is 400x300, so s
// is 300. HFIX then gives 300x150 and VFIX gives 600x300.
engine::Vector2 ImageCache::FitSize(engine::Vector2 widget, engine::Vector2 texture, engine::Vector2 maxSize,
                                    bool bAutoSizeFix, SizeFixType sizeFixType) {
  // NONE is tested before bAutoSizeFix, so the automatic choice cannot override it. A picture side
  // of zero would also end up as a divisor below.
  if (sizeFixType == SizeFixType::NONE || texture.x <= 0 || texture.y <= 0) return widget;
  engine::Vector2 limit;
  // maxSize counts as zero when its length is under 1e-5; comparing squares avoids the root and an
  // exact float comparison.
  if (maxSize.x * maxSize.x + maxSize.y * maxSize.y < 1e-10f)
    limit = {std::min(widget.x, texture.x), std::min(widget.y, texture.y)};
  else
    limit = {std::min(widget.x, maxSize.x), std::min(widget.y, maxSize.y)};
  // For a square picture both choices give the same s by s result.
  if (bAutoSizeFix) sizeFixType = texture.x > texture.y ? SizeFixType::HFIX : SizeFixType::VFIX;
  // The smaller of the two limits becomes the fixed side, whichever axis it came from.
  const float s = std::min(limit.x, limit.y);
  if (sizeFixType == SizeFixType::VFIX) return {s * texture.x / texture.y, s};
  return {s, s * texture.y / texture.x};
}

engine::Routine ImageCache::SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                               engine::Vector2 maxSize, bool bAutoSizeFix, SizeFixType sizeFixType,
                                               engine::Action<> onLoadFail) {
  if (engine::Image* target = image.get()) target->gameObject()->SetActive(false);
  engine::WebRequest request = Fetch(engine::WebRequest::FileUrl(path));
  co_await engine::Until([&request] { return request.isDone(); });
  if (request.result() != engine::WebResult::Success) {
    engine::Debug::LogWarning("Picture " + path + " cannot be read: " + request.error());
    if (onLoadFail) onLoadFail();
    co_return;
  }
  std::shared_ptr<engine::Texture2D> texture = Decode(request.text(), fs::path(path).filename().string());
  if (!texture) {
    engine::Debug::LogWarning("Picture " + path + " is not a picture");
    if (onLoadFail) onLoadFail();
    co_return;
  }
  // The widget may have gone during the load; the routine then ends without calling onLoadFail,
  // since the picture itself was readable.
  engine::Image* target = image.get();
  if (!target) co_return;
  // Resized before it is shown, so the picture does not appear at the widget's old size.
  if (engine::RectTransform* rect = target->rectTransform(); rect && sizeFixType != SizeFixType::NONE) {
    const engine::Vector2 size =
        FitSize(rect->rect().size(), texture->size(), maxSize, bAutoSizeFix, sizeFixType);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  }
  Show(target, texture);
}

// A plain function, not a coroutine: it hands on the routine of the full overload. The zero
// maxSize makes the widget and the picture the limits.
engine::Routine ImageCache::SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                               SizeFixType sizeFixType) {
  return SetDownLoadedImage(std::move(path), std::move(image), engine::Vector2::zero(), false, sizeFixType, nullptr);
}

engine::Routine ImageCache::SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                               engine::Action<> onLoadFail) {
  return SetDownLoadedImage(std::move(path), std::move(image), engine::Vector2::zero(), false, SizeFixType::VFIX,
                            std::move(onLoadFail));
}

engine::Routine ImageCache::DownloadSound(std::string uri, engine::Action<float> onLoaded, bool isPlay, float start,
                                          float end) {
  // Replaces each ".mp3", in the query too: "a.mp3?f=b.mp3" becomes "a.ogg?f=b.ogg". Both texts
  // have four characters, so the search goes on right behind the replacement. It has to come
  // before the split, so that the cache lookup uses the ".ogg" name.
  for (std::size_t at = uri.find(".mp3"); at != std::string::npos; at = uri.find(".mp3", at + 4))
    uri.replace(at, 4, ".ogg");
  const UriParts parts = SplitUri(uri);
  std::optional<fs::path> localPath;
  if (!Address::cacheImgPath.empty()) {
    engine::SafePathResult joined = engine::SafePath::JoinForWrite(Address::cacheImgPath, "sounds/" + parts.name);
    if (joined)
      localPath = *joined.path;
    else
      engine::Debug::LogWarning("Sound \"" + parts.name + "\" is not looked for in the cache: " + joined.reason);
  }

  std::error_code ec;
  const bool local = localPath && fs::is_regular_file(*localPath, ec);
  const std::string url = local ? engine::WebRequest::FileUrl(*localPath) : uri;
  // The check is for the caller's address; the file address of a cached sound was built here and
  // does not need it.
  if (!local && !Utils::IsWebAddress(uri)) {
    engine::Debug::LogWarning("Sound not fetched, not a web address:\n" + engine::WebRequest::RedactUrl(uri));
    if (onLoaded) onLoaded(0);
    co_return;
  }
  engine::WebRequest request = Fetch(url);
  co_await engine::Until([&request] { return request.isDone(); });
  std::shared_ptr<engine::AudioClip> clip;
  // Starts as the request's error and is handed to the decoder, so the warning can tell which step
  // failed.
  std::string error = request.error();
  if (request.result() == engine::WebResult::Success) {
    if (auto decoded = engine::AudioDecoder::DecodeOgg(Bytes(request.text()), error))
      clip = engine::AudioClip::FromSamples(parts.name, std::move(decoded->samples), decoded->channels,
                                            decoded->frequency);
  }
  if (!clip) {
    engine::Debug::LogWarning("Sound not loaded: " + error + "\n" + engine::WebRequest::RedactUrl(url));
    if (onLoaded) onLoaded(0);
    co_return;
  }
  // With start 2 and end 5 the length is 3. With end 0 the whole clip is played and start is
  // ignored.
  const float length = end > 0 ? end - start : clip->length();
  // Called before playback starts, so the caller knows the length in time, even when nothing is to
  // be played.
  if (onLoaded) onLoaded(length);
  if (!isPlay) co_return;
  if (end > 0)
    SoundManager::Play(clip, start, end);
  else
    SoundManager::Play(clip);
  co_await engine::Seconds(length);
}
