// Build-time tool: compresses the built page into a generated source (the path table) and a
// blob that the assembler includes into it. Fails the build when a required file is missing or when any
// payload does not decode back to its file.
//
//   vantrel-pack --root DIR --list served-files.txt --out-cpp F.cpp --out-blob F.bin
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <brotli/encode.h>

#include "asset_table.h"

namespace fs = std::filesystem;
using vantrel::Bytes;

namespace {

struct Rule {
  std::vector<std::string> required;                     // exact keys or one-"*" patterns
  std::vector<std::pair<std::string, std::string>> aliases;  // alias key -> existing key
};

bool matches(std::string_view pattern, std::string_view key) {
  auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == key;
  std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  return key.size() >= head.size() + tail.size() && key.substr(0, head.size()) == head &&
         key.substr(key.size() - tail.size()) == tail;
}

Rule read_rules(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  Rule rule;
  std::string line;
  const std::string alias_word = "alias ", arrow = " -> ";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind(alias_word, 0) == 0) {
      auto at = line.find(arrow);
      if (at == std::string::npos) throw std::runtime_error("bad alias line: " + line);
      rule.aliases.emplace_back(line.substr(alias_word.size(), at - alias_word.size()),
                                line.substr(at + arrow.size()));
    } else if (line[0] == '/') {
      rule.required.push_back(line);
    } else {
      throw std::runtime_error("bad line in " + file.string() + ": " + line);
    }
  }
  return rule;
}

Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes compress(const Bytes& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  Bytes out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), data.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// A C++ string literal holding `s` byte for byte.
std::string literal(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string asm_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_if_changed(const fs::path& p, const std::string& text) {
  std::ifstream in(p, std::ios::binary);
  if (in) {
    std::string old((std::istreambuf_iterator<char>(in)), {});
    if (old == text) return;
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

int run(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* k : {"--root", "--list", "--out-cpp", "--out-blob"}) {
    if (!opt.count(k)) throw std::runtime_error(std::string("missing option ") + k);
  }
  const fs::path root = opt["--root"];
  const Rule rule = read_rules(opt["--list"]);

  // Every file under the root, keyed by its path with "/" separators.
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    files["/" + fs::relative(e.path(), root).generic_string()] = read_file(e.path());
  }
  for (const auto& pattern : rule.required) {
    if (std::none_of(files.begin(), files.end(),
                     [&](const auto& f) { return matches(pattern, f.first); })) {
      throw std::runtime_error("the built page lacks " + pattern);
    }
  }

  struct Payload {
    std::uint32_t offset, compressed_size;
  };
  std::map<Bytes, Payload> payloads;  // identical files share one stream
  std::map<std::string, const Bytes*> keys;
  for (const auto& [key, data] : files) keys[key] = &data;
  for (const auto& [alias, target] : rule.aliases) {
    auto it = files.find(target);
    if (it == files.end()) throw std::runtime_error("alias target missing: " + target);
    keys[alias] = &it->second;
  }

  Bytes blob;
  std::ostringstream table;
  for (const auto& [key, data] : keys) {
    auto found = payloads.find(*data);
    if (found == payloads.end()) {
      Bytes stream = compress(*data);
      auto back = vantrel::decode_brotli(stream, data->size());
      if (!back || *back != *data) throw std::runtime_error("payload does not decode back: " + key);
      Payload p{static_cast<std::uint32_t>(blob.size()), static_cast<std::uint32_t>(stream.size())};
      blob.insert(blob.end(), stream.begin(), stream.end());
      found = payloads.emplace(*data, p).first;
    }
    table << "    {" << literal(key) << "sv, " << found->second.offset << "u, "
          << found->second.compressed_size << "u, " << data->size() << "u},\n";
  }
  if (blob.size() > UINT32_MAX) throw std::runtime_error("the page's files exceed 4 GiB");

  const fs::path blob_path = fs::absolute(opt["--out-blob"]);
  std::ostringstream cpp;
  cpp << "// Generated by vantrel-pack: do not edit.\n"
         "#include \"asset_table.h\"\n\n"
         "using namespace std::literals;\n\n"
         "// The compressed streams, included byte for byte by the assembler.\n"
         "asm(\".section .rodata\\n.balign 16\\n.global vantrel_asset_blob\\n"
         ".type vantrel_asset_blob, @object\\nvantrel_asset_blob:\\n.incbin \"\n    "
      << literal(asm_string(blob_path.string()))
      << "\n    \"\\n.byte 0\\n.size vantrel_asset_blob, . - vantrel_asset_blob\\n.previous\");\n"
         "extern \"C\" const std::uint8_t vantrel_asset_blob[];\n\n"
         "namespace vantrel {\nnamespace {\n"
         "constexpr AssetEntry kEntries[] = {\n"
      << table.str()
      << "};\n}  // namespace\n\n"
         "extern const AssetTable ASSET_TABLE;\n"
         "const AssetTable ASSET_TABLE{kEntries, std::size(kEntries), vantrel_asset_blob, "
      << blob.size() << "u};\n}  // namespace vantrel\n";

  write_if_changed(blob_path, std::string(blob.begin(), blob.end()));
  write_if_changed(opt["--out-cpp"], cpp.str());
  std::cout << "vantrel-pack: " << keys.size() << " paths, " << payloads.size() << " payloads, "
            << blob.size() << " bytes\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "vantrel-pack: " << e.what() << "\n";
    return 1;
  }
}
