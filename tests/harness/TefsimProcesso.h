#pragma once
// tefsim, the TEF-manager peer, run as a process of its own serving one manager's folder
// (its REQ and RESP) for the lifetime of this object. Programs that include this header
// link the simtef library and depend on the tefsim target.
#include "harness/Espera.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <vector>

class TefsimProcesso {
public:
    // `cenarios` holds the lines of tefsim's scenario file ("aprova", "recusa", ...).
    TefsimProcesso(const QString& pasta, const QString& cenarios) : pasta_(pasta)
    {
        QDir().mkpath(pasta_ + QStringLiteral("/REQ"));
        QDir().mkpath(pasta_ + QStringLiteral("/RESP"));
        QFile f(pasta_ + QStringLiteral("/cenarios.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(cenarios.toUtf8());
        f.close();
        processo_.start(QStringLiteral(VORPANE_PASTA_BIN "/tefsim"),
                        {pasta_, pasta_ + QStringLiteral("/cenarios.txt"), Registro()});
    }
    ~TefsimProcesso()
    {
        processo_.kill();
        processo_.waitForFinished(kLimiteEsperaMs);
    }
    TefsimProcesso(const TefsimProcesso&) = delete;
    TefsimProcesso& operator=(const TefsimProcesso&) = delete;

    QString Registro() const { return pasta_ + QStringLiteral("/registro.txt"); }
    // The program writes its (empty) record once it serves the folders.
    bool Pronto() const
    {
        return AguardaCondicao([this] { return QFile::exists(Registro()); });
    }
    std::vector<tefsim::Requisicao> Requisicoes(QStringList* falhas = nullptr) const
    {
        QFile f(Registro());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return tefsim::LeRegistro(QString::fromUtf8(f.readAll()), falhas);
    }
    QStringList Operacoes() const
    {
        QStringList ops;
        for (const tefsim::Requisicao& r : Requisicoes())
            ops << r.operacao;
        return ops;
    }
    // Waits until the program has taken `n` requests.
    bool Tomou(size_t n) const
    {
        return AguardaCondicao([this, n] { return Requisicoes().size() >= n; });
    }

private:
    QString pasta_;
    QProcess processo_;
};
