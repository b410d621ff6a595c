/*
 * Gives a dial TEF test everything the client touches, with no real sleep and no second thread. A
 * call on the client reaches Aguarda, which records the pause and runs aoAguardar; that steps the
 * test peers, and the client then finds their files when it looks again. Window texts and
 * intervals pile up in janelas and intervalos, and the expiry callback is held until ExpiraJanela
 * runs it. Files are read back through base, so a test checks both the client's state and what it
 * left on disk.
 */
#pragma once
// A dial TEF client over a fresh base folder with the three managers' folders, its waits
// recorded, and the test peer serving manager 1 (and 3) one step for every wait, as the
// real manager works while the till sleeps. The operator-message window is a recording
// double whose timer the test fires.
#include "closing/kit/EsperaFila.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"
#include "platform/CodePage.h"
#include "services/ClassTefDiscado.h"
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>
#include <utility>
#include <vector>

class TemporizadorPasso : public ITemporizadorEspera {
public:
    std::vector<int> pausas;
    std::function<void()> aoAguardar;
    void Aguarda(int ms) override
    {
        pausas.push_back(ms);
        if (aoAguardar)
            aoAguardar();
    }
};

class JanelaFalsa : public IJanelaMensagemTef {};

class TefDiscadoTeste {
public:
    TefDiscadoTeste()
    {
        for (const char* p : {"drives/c/TEF_DIAL/REQ", "drives/c/TEF_DIAL/RESP", "drives/c/TEF_DISC/REQ",
                              "drives/c/TEF_DISC/RESP", "drives/c/HIPERTEF/REQ", "drives/c/HIPERTEF/RESP"})
            QDir().mkpath(base.Path(QString::fromLatin1(p)));
        base.WriteIni(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("[LOCALCONFIG]\nLOG=SIM"));
        // The client takes ownership on the move, so the raw pointer has to be taken first; it is
        // valid only while tef lives.
        auto t = std::make_unique<TemporizadorPasso>();
        temporizador_ = t.get();
        temporizador_->aoAguardar = [this] { PassoDosGerenciadores(); };
        tef = std::make_unique<TTefDiscado>(std::move(t));
        abertura_ = DefineAberturaJanelaMensagemTef(
            [this](const QStringList& rotulos, int intervaloMs, std::function<void()> expira) {
                janelas.push_back(rotulos);
                intervalos.push_back(intervaloMs);
                expira_ = std::move(expira);
                return std::make_unique<JanelaFalsa>();
            });
    }
    ~TefDiscadoTeste()
    {
        // The client goes first, while the recording opener is still installed; only then is the
        // previous opener put back, because the recording one captures this fixture.
        tef.reset();
        DefineAberturaJanelaMensagemTef(std::move(abertura_));
    }

    void PassoDosGerenciadores()
    {
        dial.Passo();
        hiper.Passo();
    }
    // What the window's timer does after its interval.
    void ExpiraJanela()
    {
        // The stored callback is emptied before it runs, so a second call does nothing and a
        // window opened from inside the callback can store its own expiry.
        if (expira_)
            std::exchange(expira_, {})();
    }

    TemporizadorPasso& temporizador() { return *temporizador_; }
    std::vector<int> Pausas() const { return temporizador_->pausas; }

    QString Dial(const char* nome) const
    {
        return base.Path(QStringLiteral("drives/c/TEF_DIAL/") + QLatin1String(nome));
    }
    bool Existe(const QString& caminho) const { return QFile::exists(caminho); }
    bool Marcador() const { return Existe(base.Path(QStringLiteral("TEF_ZUV.TXT"))); }
    bool Backup(int n) const { return Existe(base.Path(QStringLiteral("BKPTEF/INTPOS_BACKUP.%1").arg(n))); }
    QString Log() const
    {
        QFile f(base.Path(QStringLiteral("VORPANEECF.LOG")));
        return f.open(QIODevice::ReadOnly) ? plataforma::DeCp1252(f.readAll()) : QString();
    }

    // Must stay declared ahead of dial and hiper, whose initialisers build their folder paths from
    // it.
    TempBaseFolder base;
    tefsim::GerenciadorTef dial{base.Path(QStringLiteral("drives/c/TEF_DIAL/REQ")),
                                base.Path(QStringLiteral("drives/c/TEF_DIAL/RESP"))};
    tefsim::GerenciadorTef hiper{base.Path(QStringLiteral("drives/c/HIPERTEF/REQ")),
                                 base.Path(QStringLiteral("drives/c/HIPERTEF/RESP"))};
    std::unique_ptr<TTefDiscado> tef;
    std::vector<QStringList> janelas;
    std::vector<int> intervalos;

private:
    TemporizadorPasso* temporizador_ = nullptr;
    AbreJanelaMensagemTef abertura_;
    std::function<void()> expira_;
};
