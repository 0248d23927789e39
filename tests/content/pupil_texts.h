// Every text a pupil may read, gathered with the place it comes from: the
// texts of the layout (with the lesson pages, the questions and their
// solutions, read from their files), the words inside the pictures, and the
// texts the code writes (the level-1 statements and explanations, the
// fixed messages).
#pragma once

#include <string>
#include <vector>

namespace content {

struct PupilText {
    std::string place;  ///< file:line, file, or what wrote it
    std::string text;   ///< as written, markup and all
    bool markup = false;
    /// False for the versions in other languages (the second login prompt
    /// asks its question in four).
    bool portuguese = true;
};

/// The texts of every class of the layout: text fields, button labels and
/// combo-box items.
std::vector<PupilText> layoutTexts();

/// The contents of every <text> element of the SVG pictures under
/// layout/art.
std::vector<PupilText> pictureTexts();

/// What the code writes: the level-1 exercises driven through several draws
/// (generation, checks and the correction), the printed sheets with their
/// key, and the fixed messages and lists of the other activities.
std::vector<PupilText> writtenTexts();

/// All of the above.
std::vector<PupilText> allPupilTexts();

/// The text as the pupil reads it: markup tags dropped and entities decoded
/// (for markup texts), no-break spaces as spaces, word joiners dropped.
std::string plain(const PupilText& text);

}  // namespace content
