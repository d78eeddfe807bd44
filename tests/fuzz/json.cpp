// The JSON reader: any text parses to a tree or to an absent node, and every accessor reads
// every node of the tree without failing.
#include <string>

#include "engine/json/json.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Deep enough for any data file; deeper documents are still parsed whole.
constexpr int kMaxDepth = 200;

size_t Walk(const eng::JsonNode& node, int depth) {
    size_t sum = static_cast<size_t>(node.AsInt()) + (node.AsBool() ? 1u : 0u);
    const float f = node.AsFloat();
    sum += f == f ? 1u : 0u;
    sum += node.IsNone() + node.IsObject() + node.IsArray() + node.IsNumber() + node.IsString() +
           node.IsBool() + (node == nullptr);
    if (auto text = node.AsString()) sum += text->size();
    // Reads that must give absent nodes rather than fail.
    sum += node[-1].IsNone() + node[node.Count()].IsNone() + node["\x01missing"].IsNone();
    if (depth >= kMaxDepth) return sum;
    for (int i = 0; i < node.Count(); ++i)
        sum += Walk(node[i], depth + 1);
    for (const eng::JsonNode& element : node.AsArray())
        sum += element.Count();
    for (const std::string& key : node.Keys())
        sum += Walk(node[key], depth + 1);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const eng::JsonNode root = eng::JsonNode::Parse(fuzz::Text(data, size), &error);
    // A failed parse says why; a parse that worked clears the reason.
    if (root.Raw() == nullptr && error.empty()) __builtin_trap();
    volatile size_t sink = Walk(root, 0);
    (void)sink;
    return 0;
}
