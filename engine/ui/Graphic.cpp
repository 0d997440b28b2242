/*
 * Holds the parts of graphics that need more than a setter: material ownership, the picture
 * cross-fade and the rich text parser. A graphic shares its material until GetMaterial is called,
 * which gives it an instance of its own. ParseRichText cuts a string into runs of one style each,
 * keeping open colours and sizes on stacks and bold and italic as depth counters; StripRichText
 * joins those runs again without the styles.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneObject.h"

namespace engine {

// A shared material stays shared between the copy and the source; one that the source owns is
// duplicated.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      m_Color(other.m_Color),
      m_RaycastTarget(other.m_RaycastTarget),
      m_StateTint(other.m_StateTint),
      m_OwnMaterial(other.m_OwnMaterial) {
    // A copy gets its own material instance, so "_Mix" on one icon does not flash its twins.
    if (other.m_Material) m_Material = other.m_OwnMaterial ? std::make_shared<Material>(*other.m_Material) : other.m_Material;
}

// Copies on the first call, so changes made through the result do not reach other users of the
// shared material. Later calls return the same instance. Code that just reads should use
// ActiveMaterial, which makes no copy.
Material& Graphic::GetMaterial() {
    if (!m_OwnMaterial) {
        m_Material = m_Material ? std::make_shared<Material>(*m_Material) : std::make_shared<Material>("UI");
        m_OwnMaterial = true;
    }
    return *m_Material;
}

float Graphic::Mix() const {
    // Reads the pointer directly, as going through GetMaterial would create an instance for a mere
    // query.
    if (!m_Material) return 0;
    return std::clamp(m_Material->GetFloat(Material::MixId()), 0.f, 1.f);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Called again during a fade, it replaces the target picture while m_Sprite stays the one faded
// from. Reaching 1 does not swap the pictures; EndCrossFade does.
void Image::SetCrossFade(const std::string& to, float amount) {
    m_CrossFadeSprite = to;
    m_CrossFadeAmount = std::clamp(amount, 0.f, 1.f);
    m_CrossFading = true;
}

void Image::EndCrossFade() {
    // Without this check a call outside a fade would overwrite the picture with the cleared fade
    // name.
    if (!m_CrossFading) return;
    m_Sprite = m_CrossFadeSprite;
    m_CrossFadeSprite.clear();
    m_CrossFadeAmount = 0;
    m_CrossFading = false;
}

namespace {
// Ignores case in `s` alone, so `prefix` must be given in lower case: "COLOR=" matches "color=".
bool StartsWith(const std::string& s, size_t at, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    return true;
}

// Matches lower-case names exactly and leaves `out` untouched when none fits.
bool NamedColor(const std::string& name, Color& out) {
    static const struct {
        const char* n;
        Color c;
    } kNames[] = {{"white", Color::White()}, {"black", Color::Black()}, {"red", {1, 0, 0, 1}},
                  {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (auto& e : kNames)
        if (name == e.n) {
            out = e.c;
            return true;
        }
    return false;
}
}  // namespace

// "a<b>c</b>" gives two runs, a plain "a" and a bold "c"; the final flush finds nothing left to
// add.
std::vector<TextRun> ParseRichText(const std::string& text, const Color& color, int size, bool bold, bool rich) {
    std::vector<TextRun> runs;
    // The base colour and size sit at the bottom and are never popped, so back() is valid
    // throughout.
    std::vector<Color> colors{color};
    std::vector<int> sizes{size};
    int boldDepth = bold ? 1 : 0, italicDepth = 0;
    TextRun cur;
    auto style = [&](TextRun& r) {
        r.color = colors.back();
        r.size = sizes.back();
        r.bold = boldDepth > 0;
        r.italic = italicDepth > 0;
    };
    style(cur);
    auto flush = [&](bool lineBreak) {
        // Empty text is dropped unless a line ends here, which keeps blank lines: "a\n\nb" gives
        // "a" and "" with breaks, then "b".
        if (!cur.text.empty() || lineBreak) {
            cur.lineBreak = lineBreak;
            runs.push_back(cur);
        }
        cur = TextRun{};
        style(cur);
    };
    for (size_t i = 0; i < text.size();) {
        char ch = text[i];
        if (ch == '\n') {
            flush(true);
            ++i;
            continue;
        }
        if (rich && ch == '<') {
            // Without a closing '>' the '<' is ordinary text.
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag == "b") {
                    // The flush comes first so that text collected so far keeps its old style; the
                    // new run, which flush gave the old style, is then styled again.
                    flush(false), ++boldDepth, style(cur);
                } else if (tag == "/b") {
                    flush(false), boldDepth = std::max(0, boldDepth - 1), style(cur);
                } else if (tag == "i") {
                    flush(false), ++italicDepth, style(cur);
                } else if (tag == "/i") {
                    flush(false), italicDepth = std::max(0, italicDepth - 1), style(cur);
                } else if (StartsWith(tag, 0, "color=")) {
                    std::string value = tag.substr(6);
                    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
                    Color c;
                    if (Color::TryParseHex(value.c_str(), c) || NamedColor(value, c)) {
                        flush(false);
                        colors.push_back(c);
                        style(cur);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color") {
                    flush(false);
                    if (colors.size() > 1) colors.pop_back();
                    style(cur);
                } else if (StartsWith(tag, 0, "size=")) {
                    char* end = nullptr;
                    long v = std::strtol(tag.c_str() + 5, &end, 10);
                    // The number must fill the rest of the tag and be positive: "size=30" is
                    // taken, while "size=30px" and "size=0" show as written.
                    if (end && *end == '\0' && v > 0) {
                        flush(false);
                        sizes.push_back(int(v));
                        style(cur);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/size") {
                    flush(false);
                    if (sizes.size() > 1) sizes.pop_back();
                    style(cur);
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For a tag that was not understood, just the '<' is added and scanning goes on right
        // behind it, so a real tag further on still works: "<x<b>y" gives a plain "<x" and a bold
        // "y".
        cur.text.push_back(ch);
        ++i;
    }
    flush(false);
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    // Colour, size and bold are placeholders, as only the text and the line breaks are used. Tags
    // the parser does not accept stay in the result.
    for (auto& r : ParseRichText(text, Color::White(), 10, false)) {
        out += r.text;
        if (r.lineBreak) out += '\n';
    }
    return out;
}

}  // namespace engine
