/*
 * Reads an entry XML file and, depth first, the files it includes, putting their classes into one
 * stage::Library. readFile() opens and checks a file, then passes its top-level elements to
 * readTopLevel(), which calls readFile() again for an include. Classes are added as they are met,
 * while the names they refer to are gathered and checked after the last file, so a class may be
 * used before its definition. Errors from each step collect in one Diagnostics and leave with the
 * result.
 */
#include "loader/layout_loader.h"

#include <filesystem>
#include <map>
#include <set>

#include "loader/class_reader.h"
#include "loader/content_files.h"
#include "loader/diagnostics.h"
#include "loader/element_reader.h"
#include "loader/xml_file.h"

namespace loader {

namespace {

namespace fs = std::filesystem;

struct Where {
    std::string file;
    int line = 0;
};

std::string describe(const Where& where) { return where.file + ":" + std::to_string(where.line); }

// Resolves symbolic links and ".." so that two spellings of one file compare equal in the cycle
// and repeat checks. If the file system cannot answer, the normalised spelling has to serve.
fs::path identityOf(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

class LibraryReader {
public:
    explicit LibraryReader(stage::Library& into) : into_(into) {}

    // Call once per reader: the result is moved out at the end and the other state is not reset.
    LoadResult read(const std::string& path) {
        fs::path entry = fs::path(path).lexically_normal();
        readFile(entry, entry.string(), nullptr);
        // With a file unread, missing classes and a missing stage would
        // mostly be echoes of that one fault.
        if (!unreadFile_) {
            checkReferences();
            checkStage(entry.string());
        }
        result_.errors = diagnostics_.take();
        return std::move(result_);
    }

private:
    // Where an include stands, for messages about the file it names. It refers to the including
    // XmlFile, which stays alive in the calling readFile() while the nested one runs.
    struct Include {
        const XmlFile& file;
        int line;
        std::string written;  // the path as the include gives it
    };

    // `from` is null for the entry file, which has no including file to blame and needs no cycle
    // check.
    void readFile(const fs::path& path, const std::string& shownName, const Include* from) {
        fs::path identity = identityOf(path);
        if (from) {
            // Must come before the done_ test: files on the chain are in done_ already, so a cycle
            // would otherwise be passed over in silence. If a includes b and b includes a, the
            // chain is a, b and the message reads "a -> b -> a".
            for (std::size_t i = 0; i < chain_.size(); ++i) {
                if (chain_[i].identity != identity) continue;
                std::string cycle;
                for (std::size_t k = i; k < chain_.size(); ++k) cycle += chain_[k].shownName + " -> ";
                diagnostics_.error(from->file.name(), from->line, "include cycle: " + cycle + shownName);
                return;
            }
            // Included twice without a cycle (two files sharing a third):
            // its classes are already in.
            if (done_.count(identity)) return;
        }

        XmlFile file(path, shownName);
        // A file that does not open stays out, so each include naming it gets its own error. One
        // that opens but fails to parse is reported once.
        if (file.opened()) done_.insert(identity);
        if (!openLibrary(file, from)) {
            unreadFile_ = true;
            return;
        }
        if (!from) entryLine_ = file.lineOf(file.root());
        ElementReader library(file, file.root(), diagnostics_);
        // No attribute has been asked for, so whatever <library> carries is reported as unknown.
        library.finish();

        // Pushed before the children are read, because an include among them must find this file
        // on the chain.
        chain_.push_back({identity, shownName});
        forEachElement(file, diagnostics_, file.root(), [&](pugi::xml_node node) { readTopLevel(file, node); });
        chain_.pop_back();
    }

    /// Reports why the file cannot be read as a library, if it cannot.
    bool openLibrary(const XmlFile& file, const Include* from) {
        const std::string& shownName = file.name();
        if (!file.opened()) {
            if (from) {
                diagnostics_.error(from->file.name(), from->line,
                                   "included file '" + from->written + "' does not exist");
            } else {
                diagnostics_.error(shownName, 1, "cannot open the library file");
            }
            return false;
        }
        // Listed once opened, even if parsing then fails.
        result_.files.push_back(shownName);
        // Bad bytes are reported without stopping; only the checks below make the file unreadable.
        if (file.badUtf8Line()) diagnostics_.error(shownName, file.badUtf8Line(), "the file is not valid UTF-8");
        if (!file.parsed()) {
            diagnostics_.error(shownName, file.errorLine(), file.error());
            return false;
        }
        pugi::xml_node root = file.root();
        if (!root) {
            diagnostics_.error(shownName, 1, "the file has no <library> element");
            return false;
        }
        if (std::string_view(root.name()) != "library") {
            diagnostics_.error(shownName, file.lineOf(root),
                               "the root element must be <library>, not <" + std::string(root.name()) + ">");
            return false;
        }
        return true;
    }

    void readTopLevel(const XmlFile& file, pugi::xml_node node) {
        std::string_view tag = node.name();
        ElementReader element(file, node, diagnostics_);
        if (tag == "include") {
            std::string relative = element.required("file");
            int line = element.lineOf("file");
            element.finish();
            if (relative.empty()) return;
            // Relative to the including file, not the entry file; an absolute path replaces the
            // folder.
            fs::path included = (file.folder() / fs::path(relative)).lexically_normal();
            Include from{file, line, relative};
            readFile(included, included.string(), &from);
        } else if (tag == "class") {
            ReadContext context{file, diagnostics_, content_, references_};
            stage::ClassDef def = readClass(node, context);
            addClass(std::move(def), element);
        } else if (tag == "stage") {
            std::string root = element.required("root");
            element.finish();
            if (root.empty()) return;
            // The first stage wins, across included files too, and later ones are reported with
            // its position.
            if (!result_.rootClass.empty()) {
                element.error("<stage> is already given at " + describe(stageAt_));
                return;
            }
            result_.rootClass = root;
            stageAt_ = {file.name(), element.lineOf("root")};
        } else {
            element.error("unknown element <" + std::string(tag) + "> in <library>");
        }
    }

    void addClass(stage::ClassDef def, const ElementReader& element) {
        if (def.name.empty()) return;
        // The earlier definition stays. It may have been in the library before this load, and
        // without a file name the message leaves out its position.
        if (const stage::ClassDef* earlier = into_.findClass(def.name)) {
            std::string where = earlier->file.empty() ? "" : " at " + describe({earlier->file, earlier->line});
            element.errorAt("name", "class '" + def.name + "' is already defined" + where);
            return;
        }
        into_.addClass(std::move(def));
    }

    void checkReferences() {
        for (const auto& ref : references_)
            if (!into_.findClass(ref.className))
                diagnostics_.error(ref.file, ref.line, "unknown class '" + ref.className + "'");
    }

    void checkStage(const std::string& entryName) {
        if (result_.rootClass.empty()) {
            diagnostics_.error(entryName, entryLine_, "the library has no <stage root=\"...\"/>");
        } else if (!into_.findClass(result_.rootClass)) {
            diagnostics_.error(stageAt_.file, stageAt_.line, "root class '" + result_.rootClass + "' is not defined");
        }
    }

    struct Open {
        fs::path identity;
        std::string shownName;
    };

    stage::Library& into_;
    Diagnostics diagnostics_;
    ContentFiles content_;
    std::vector<ClassReference> references_;
    // The files being read at this moment, outermost first; a repeat here is a cycle.
    std::vector<Open> chain_;
    // Identities of files opened so far, whether or not they are still being read.
    std::set<fs::path> done_;
    LoadResult result_;
    Where stageAt_;
    int entryLine_ = 1;
    // Set when any file could not be used as a library; read() then skips the closing checks.
    bool unreadFile_ = false;
};

}  // namespace

LoadResult loadLibrary(const std::string& path, stage::Library& into) {
    LibraryReader reader(into);
    return reader.read(path);
}

}  // namespace loader
