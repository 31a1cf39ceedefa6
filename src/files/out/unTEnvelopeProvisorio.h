#pragma once
// An envelope made under a provisional name beside its final place and put in
// place only once the unit of work that registers it is committed: until then
// an earlier envelope of that name stays as it was, and a failure, a rollback,
// a signal or a kill leaves no envelope under the final name (only, after a
// kill, a hidden provisional file). The plain files to seal are written in a
// work folder of their own under the program's "TEMP" folder, never in the
// user's folder, and are gone with it.
#include <QString>
#include <memory>

class QTemporaryDir;

class TEnvelopeProvisorio {
public:
    // final: the full path the envelope will have.
    explicit TEnvelopeProvisorio(const QString& final);
    // Removes the work folder, and the provisional envelope unless it was put
    // in place (or kept).
    ~TEnvelopeProvisorio();
    TEnvelopeProvisorio(const TEnvelopeProvisorio&) = delete;
    TEnvelopeProvisorio& operator=(const TEnvelopeProvisorio&) = delete;

    // Makes the work folder and reserves the provisional name in the final
    // folder; false when either cannot be written.
    bool Preparar();
    // Where the plain files are written and sealed from.
    QString PastaTrabalho() const;
    // The full path the sealing writes the envelope to.
    const QString& Provisorio() const { return FProvisorio; }
    const QString& Final() const { return FFinal; }
    // After the commit: renames the provisional envelope over the final name
    // in one step (an earlier envelope is replaced only now). False when the
    // rename failed; the provisional envelope then stays where it is.
    bool Efetivar();

private:
    QString FFinal;
    QString FProvisorio;
    std::unique_ptr<QTemporaryDir> FTrabalho;
    bool FEfetivado = false;
    bool FManter = false;
};
