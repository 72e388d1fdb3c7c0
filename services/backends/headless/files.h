// Files for recorders: PNG of a frame, WAV of a sound track written as it plays, and the
// checked file they are written through.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "services/screen/screen.h"
#include "services/sound/square_wave.h"

namespace drills {

// How an output file is opened: emptied at once, or kept as it is until start() (so that a
// program opens every output before it changes any, and a refused run changes none).
enum class Opening { emptied, kept };

// A file written in pieces with every write and the close checked, so that a full disk or a
// lost device is an error, never a short file taken for a whole one.
class OutputFile {
  public:
    // Opens the file, making it if it is not there; see error().
    explicit OutputFile(std::string path, Opening opening = Opening::emptied);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void start();   // empties a file opened kept, for writing
    void discard(); // closes it unwritten, and removes it again where opening made it

    void write(std::string_view bytes);
    bool seekable();                                    // false for a pipe or a terminal
    void write_at(long offset, std::string_view bytes); // over what is there; then on at the end
    void fail(std::string why);                         // keeps the first reason only
    // Closes the file. Empty when every byte went where it belongs, else why not.
    std::string close();
    const std::string& error() const { return m_error; } // the first failure so far
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    std::string m_made_path; // the file opened: path, or the file a symbolic link there names
    bool m_made = false;     // opening made it
    std::string m_error;
};

// 640 x 350 RGB through the palette in force, written (the file emptied first) and closed.
// Empty when written, else why not.
std::string write_png(OutputFile& file, const Frame& frame);
std::string write_png(const std::string& path, const Frame& frame);

// Mono 16-bit PCM at 44100 Hz, each tone written as it comes and the sizes in the header
// filled in by close(). Out of a pipe, where they cannot be, the header keeps the largest
// sizes, which players read as "to the end of the stream".
class WavFile {
  public:
    explicit WavFile(std::string path, Opening opening = Opening::emptied);
    void start();   // empties a file opened kept, and writes the header
    void discard(); // see OutputFile
    // Tones in the order queued: silence up to the first and in any gap, each at its start
    // rounded to samples; one that starts before the one before it has ended follows it.
    void add(const TimedTone& timed);
    std::string close(); // empty when written, else why not
    const std::string& error() const { return m_file.error(); }

  private:
    OutputFile m_file;
    SquareWave m_wave;
    std::uint64_t m_samples = 0;
};

} // namespace drills
