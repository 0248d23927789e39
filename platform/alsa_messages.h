// ALSA's library writes its own lines on standard error ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'" and seven more) when SDL
// looks for a sound device on a computer that has none. The app says once
// that sound is off, with SDL's reason; ALSA's lines say nothing more to a
// pupil or to IT, so they are silenced before SDL opens the library.
#pragma once

namespace platform {

/// Gives ALSA's library (when it is there) a handler that drops its
/// messages. Safe to call any number of times; does nothing without ALSA.
void silenceAlsaMessages();

}  // namespace platform
