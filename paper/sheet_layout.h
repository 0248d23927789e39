// What the printed sheets take from the app's layout, so that paper and
// screen say the same: the words of the statements that the layout writes,
// the relations of exercise 1's lists, the pictures, and the worked-answer
// panels read line by line as a pupil reads them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/library.h"

namespace paper {

class SheetLayout {
public:
    /// Reads the clip library of the layout folder; null, with the loader's
    /// messages in `errors`, when it cannot be read.
    static std::unique_ptr<SheetLayout> load(const std::string& layoutDir, std::vector<std::string>& errors);

    /// The words of frame k's statement that the layout writes
    /// (`enunciadoFixo`); empty on the frames that have none.
    std::string fixedStatement(int frame) const;
    /// The relations a row of exercise 1 offers, by their combo positions
    /// 1, 2 and 3: divisor of, multiple of, divisible by.
    std::vector<std::string> relations() const;
    /// The picture of a class (its first shape with art), or of the child
    /// `name` on the sheet's frame; empty when there is none.
    std::string artOfClass(const std::string& className) const;
    std::string artOnFrame(int frame, const std::string& name) const;

    /// The lines of a panel class as a pupil reads them: its texts row by
    /// row from the top, each row left to right, the named fields filled
    /// with `fields` (a named field left out is empty); rows left empty are
    /// dropped. Pieces are joined by a space, except before punctuation.
    std::vector<std::string> panelLines(const std::string& className,
                                        const std::map<std::string, std::string>& fields) const;

    /// The child `name` of the sheet present on frame k, or of a class.
    const stage::ChildDef* childOnFrame(int frame, const std::string& name) const;
    const stage::ChildDef* childOfClass(const std::string& className, const std::string& name) const;
    /// The first shape with art of a class.
    const stage::ChildDef* artChildOfClass(const std::string& className) const;
    const stage::ClassDef* classDef(const std::string& className) const { return library_.findClass(className); }

private:

    stage::Library library_;
};

}  // namespace paper
