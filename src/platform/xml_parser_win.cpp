// The parser through XmlLite, which every Windows (and Wine) ships: xmllite.dll is loaded when a
// document is parsed, so the programs start without it.
#include <windows.h>
#include <objbase.h>
#include <xmllite.h>

#include <cstring>
#include <string>

#include "platform/win_text.h"
#include "platform/xml_parser.h"

namespace qb::platform {

namespace {

using CreateReaderFn = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// XmlLite's code for a character XML does not allow (WC_E_XMLCHARACTER).
constexpr HRESULT kBadXmlCharacter = static_cast<HRESULT>(0xC00CEE2BL);

struct Library {
  HMODULE module = LoadLibraryW(L"xmllite.dll");
  ~Library() {
    if (module != nullptr) FreeLibrary(module);
  }
};

// Owns one COM reference, taken through &p, and gives it back when the scope ends, by a throw too.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p != nullptr) p->Release();
  }
};

// Copies the current node's qualified name or its value as UTF-8, because XmlLite's pointer holds
// only until the reader moves on. A failed call gives empty text.
std::string Text(IXmlReader& r, bool name) {
  const WCHAR* text = nullptr;
  UINT length = 0;
  const HRESULT hr = name ? r.GetQualifiedName(&text, &length) : r.GetValue(&text, &length);
  if (FAILED(hr) || text == nullptr) return {};
  return Narrow(std::wstring_view(text, length));
}

[[noreturn]] void Raise(IXmlReader& r, HRESULT hr) {
  UINT line = 0, column = 0;
  r.GetLineNumber(&line);
  r.GetLinePosition(&column);
  char code[16];
  wsprintfA(code, "0x%08lX", static_cast<unsigned long>(hr));
  throw XmlParseError(static_cast<long>(line), static_cast<long>(column), hr == kBadXmlCharacter,
                      std::string("XmlLite error ") + code);
}

}  // namespace

void ParseXml(const XmlPieces& pieces, XmlEvents& events) {
  // Declared before the stream and the reader so that it is destroyed after them: releasing the
  // reader runs code inside this DLL.
  const Library library;
  if (library.module == nullptr)
    throw std::runtime_error("the system's XML reader (xmllite.dll) cannot be loaded");
  const auto create = reinterpret_cast<CreateReaderFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(library.module, "CreateXmlReader")));
  if (create == nullptr) throw std::runtime_error("the system's XML reader has no CreateXmlReader");
  // The pieces gathered, then a stream over a copy of them in global memory, which the stream
  // frees.
  std::string data;
  for (std::string_view piece = pieces(); !piece.empty(); piece = pieces()) data.append(piece);
  const std::size_t size = data.size();
  Released<IStream> stream;
  // GlobalAlloc gives no usable block for size 0, so an empty document asks for one byte.
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size)) {
    if (void* at = GlobalLock(memory)) {
      std::memcpy(at, data.data(), size);
      GlobalUnlock(memory);
    }
    std::string().swap(data);
    // TRUE hands the memory to the stream, so it is freed here only when no stream came to own it.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream.p))) {
      GlobalFree(memory);
    } else {
      ULARGE_INTEGER length;
      // The block may be larger than asked for; without the exact length the reader would take the
      // spare bytes as part of the document.
      length.QuadPart = size;
      stream.p->SetSize(length);
    }
  }
  Released<IXmlReader> reader;
  // A failed allocation or stream shows here as a null stream.p. The order of the tests matters,
  // as reader.p is usable only once create has succeeded.
  if (stream.p == nullptr ||
      FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader.p), nullptr)) ||
      FAILED(reader.p->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
      FAILED(reader.p->SetInput(stream.p))) {
    throw std::runtime_error("the system's XML reader cannot be started");
  }
  IXmlReader& r = *reader.p;
  XmlAttributes attributes;
  for (;;) {
    XmlNodeType type = XmlNodeType_None;
    const HRESULT hr = r.Read(&type);
    // S_FALSE is a success code, so the FAILED test would not catch the end of the document.
    if (hr == S_FALSE) return;
    if (FAILED(hr)) Raise(r, hr);
    switch (type) {
      case XmlNodeType_Element: {
        const std::string name = Text(r, true);
        // Name and emptiness are asked for before the move to the attributes, since the reader
        // answers for the node it stands on.
        const bool empty = r.IsEmptyElement() != FALSE;
        attributes.clear();
        for (HRESULT a = r.MoveToFirstAttribute(); a == S_OK; a = r.MoveToNextAttribute()) {
          std::string attributeName = Text(r, true);
          attributes.emplace_back(std::move(attributeName), Text(r, false));
        }
        r.MoveToElement();
        events.Start(name, attributes);
        // XmlLite reports no end node for a self-closed element, so End is called here to pair
        // with Start.
        if (empty) events.End();
        break;
      }
      case XmlNodeType_EndElement:
        events.End();
        break;
      case XmlNodeType_Text:
      case XmlNodeType_CDATA:
      case XmlNodeType_Whitespace:
        events.Text(Text(r, false));
        break;
      default:
        break;
    }
  }
}

bool XmlParserRefusesControlCharacters() { return false; }

}  // namespace qb::platform
