#include "files/out/unTEnvelopeProvisorio.h"

#include "store/unTAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

TEnvelopeProvisorio::TEnvelopeProvisorio(const QString& final) : FFinal(QFileInfo(final).absoluteFilePath()) {}

TEnvelopeProvisorio::~TEnvelopeProvisorio() {
    if (!FEfetivado && !FManter && !FProvisorio.isEmpty()) QFile::remove(FProvisorio);
}

bool TEnvelopeProvisorio::Preparar() {
    const QString temp = CaminhoAplicacao(QStringLiteral("TEMP"));
    const QString base = QDir().mkpath(temp) ? temp : QDir::tempPath();
    FTrabalho = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("selo-XXXXXX")));
    if (!FTrabalho->isValid()) return false;
    // A hidden name of its own in the final folder, so that the rename that
    // puts it in place stays on one file system.
    const QFileInfo final(FFinal);
    QTemporaryFile reserva(QDir(final.absolutePath()).filePath(QStringLiteral(".") + final.fileName() +
                                                                QStringLiteral(".XXXXXX")));
    reserva.setAutoRemove(false);
    if (!reserva.open()) return false;
    FProvisorio = reserva.fileName();
    reserva.close();
    // An envelope is an ordinary file of the user's, not a private one.
    QFile::setPermissions(FProvisorio, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
    return true;
}

QString TEnvelopeProvisorio::PastaTrabalho() const { return FTrabalho ? FTrabalho->path() : QString(); }

bool TEnvelopeProvisorio::Efetivar() {
    if (FProvisorio.isEmpty() || !QFileInfo(FProvisorio).isFile()) return false;
    if (std::rename(QFile::encodeName(FProvisorio).constData(), QFile::encodeName(FFinal).constData()) != 0) {
        FManter = true;
        return false;
    }
    FEfetivado = true;
    return true;
}
