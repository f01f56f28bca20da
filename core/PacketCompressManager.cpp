/*
 * Passes whole buffers to the engine's gzip codec, replacing what the output held; a failed
 * decompression returns false instead of handing on the codec's error.
 */
#include "core/PacketCompressManager.h"

#include "engine/codec/Gzip.h"

namespace NCore {

void PacketCompressManager::CompressData(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  out = engine::Gzip::Compress(bytes);
}

bool PacketCompressManager::DecompressData(std::span<const std::uint8_t> bytes, std::string& out) {
  out.clear();
  auto result = engine::Gzip::Decompress(bytes);
  if (!result) return false;
  out.assign(result.Value().begin(), result.Value().end());
  return true;
}

}  // namespace NCore
