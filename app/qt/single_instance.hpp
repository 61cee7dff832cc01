// One Vigil per user session: the first desktop Vigil owns a well-known name on
// the session bus and serves its Open method; a later one hands its files to it
// and ends, so a document already open has its window brought forward instead
// of being opened (and watched) twice.
//
//   name and interface  org.vigil.Vigil, object /org/vigil/Vigil
//   Open(as files)      opens each file (absolute paths) as the command line
//                       would; with no file, a new untitled document
//   Documents (as)      the files of the open documents
#pragma once

#include <QObject>
#include <QStringList>

namespace vigil::qt {

class DocumentController;

class SingleInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.vigil.Vigil")
  Q_PROPERTY(QStringList Documents READ documents)

 public:
  static constexpr const char *kBusName = "org.vigil.Vigil";
  static constexpr const char *kObjectPath = "/org/vigil/Vigil";

  enum class Role {
    kFirst,      // this process serves the name: it opens the files itself
    kForwarded,  // another Vigil took the files
    kAlone,      // no session bus, or the other Vigil did not answer: open them here
  };

  explicit SingleInstance(DocumentController &controller);

  // Takes the name, or hands files to its owner. Files are absolute paths.
  Role claim(const QStringList &files);
  QString problem() const { return problem_; }

  QStringList documents() const;

 public slots:
  void Open(const QStringList &files);

 private:
  DocumentController &controller_;
  QString problem_;
};

}  // namespace vigil::qt
