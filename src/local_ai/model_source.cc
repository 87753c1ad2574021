/*
 * Builds the download record for the production model: an HTTPS fetch from port 443 of a fixed
 * file path, with the exact byte size and SHA-256 digest the download must match.
 */
#include "local_ai/model_source.h"

ModelSource ProductionModelSource() {
  ModelSource source;
  source.host = L"huggingface.co";
  source.port = 443;
  source.secure = true;
  source.path =
      L"/Qwen/Qwen3-4B-GGUF/resolve/bc640142c66e1fdd12af0bd68f40445458f3869b/"
      L"Qwen3-4B-Q4_K_M.gguf?download=true";
  source.sizeBytes = 2'497'280'256;
  source.sha256 = "7485fe6f11af29433bc51cab58009521f205840f5b4ae3a32fa7f92e8534fdf5";
  return source;
}
