#pragma once
// The functions a driver takes from its maker's library, one typed member per function.
//
//   class TFuncoesBemafi : public TTabelaBiblioteca {
//   public:
//       TFuncoesBemafi() : TTabelaBiblioteca(QStringLiteral("BEMAFI32.DLL")) {}
//       TFuncaoBiblioteca<int()> AbrePortaSerial{this, "Bematech_FI_AbrePortaSerial"};
//   };
//
// Carrega opens the library and binds every member it exports. A library that lacks some
// of them still loads (a maker's older version lacks the newer functions): the missing
// names go to the step log, and calling one of them shows
// "Função <name> não encontrada na biblioteca <file>." and answers no result, which the
// operation turns into False, an empty text, 0 or nil. No call ever reaches a null pointer.
#include "core/interfaces/ErroBibliotecaImpressora.h"
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace plataforma {
class Biblioteca;
}
class TZuvImp;

// A failure that stops the driver's start-up; its text is the one the sale screen shows.
class ErroCarregaDll : public ErroBibliotecaImpressora {
public:
    using ErroBibliotecaImpressora::ErroBibliotecaImpressora;
};

// "Não foi possível carregar a biblioteca " + name + "!\rO ECF pode não funcionar corretamente."
QString TextoFalhaCarregaBiblioteca(const QString& nomeBiblioteca);
// The port-opening failure most families raise.
QString TextoFalhaAbrePorta();
// The number of a serial port setting "COM1".."COM999" (the whole number after "COM");
// raises ErroCarregaDll naming [IMPRESSORA] PORTA for anything else.
int NumeroPortaCom(const QString& porta);

class TFuncaoBibliotecaBase;
template <class Assinatura> class TFuncaoBiblioteca;

class TTabelaBiblioteca {
public:
    // Shows the text of a call to a missing function (the driver's ExibeMensagem, kind Erro).
    using Aviso = std::function<void(const QString& texto)>;

    explicit TTabelaBiblioteca(const QString& nomeBiblioteca);
    virtual ~TTabelaBiblioteca();
    TTabelaBiblioteca(const TTabelaBiblioteca&) = delete;
    TTabelaBiblioteca& operator=(const TTabelaBiblioteca&) = delete;

    // The exported name to look up for a function known by another name (a library reached
    // by ordinal exports its functions under names of its own). Set before Carrega.
    void DefineApelido(const QString& nome, const QByteArray& exportado);
    // The same functions exported under another maker's prefix: every function registered so
    // far whose name starts with `de` is looked up as `para` + the rest of its name.
    void DefinePrefixo(const QByteArray& de, const QByteArray& para);
    void DefineAviso(Aviso aviso) { aviso_ = std::move(aviso); }

    // Raises ErroCarregaDll with textoFalha (by default the one above) when the library
    // cannot be opened; otherwise binds what it exports.
    void Carrega(const QString& textoFalha = QString());
    bool Carregada() const { return biblioteca_ != nullptr; }
    const QString& NomeBiblioteca() const { return nome_; }
    // The names the loaded library lacks, in table order.
    const QStringList& Ausentes() const { return ausentes_; }
    // How many of the table's functions the library exports.
    int Vinculadas() const { return int(funcoes_.size()) - int(ausentes_.size()); }

    // Opens the printer's port with the family's call under its return-code check; raises
    // ErroCarregaDll with textoFalha when it fails. Once open, the port is closed with
    // fecha (its answer ignored) when the table ends, before the library is unloaded.
    void AbrePorta(const std::function<bool()>& abre, const TFuncaoBiblioteca<int()>& fecha,
                   const QString& textoFalha = TextoFalhaAbrePorta());
    void FechaPorta();

    // Shows that the function is missing (used by TFuncaoBiblioteca).
    void AvisaAusente(const char* nome) const;

private:
    friend class TFuncaoBibliotecaBase;
    void Registra(TFuncaoBibliotecaBase* funcao) { funcoes_.push_back(funcao); }

    QString nome_;
    QHash<QString, QByteArray> apelidos_;
    std::vector<TFuncaoBibliotecaBase*> funcoes_;
    std::unique_ptr<plataforma::Biblioteca> biblioteca_;
    QStringList ausentes_;
    Aviso aviso_;
    int (*fechaPorta_)() = nullptr;
};

// The driver's ExibeMensagem, kind Erro with the "F4 -Ok" button: silent while the caller
// has switched the driver's messages off.
TTabelaBiblioteca::Aviso AvisoPorExibeMensagem(TZuvImp& driver);

class TFuncaoBibliotecaBase {
public:
    TFuncaoBibliotecaBase(const TFuncaoBibliotecaBase&) = delete;
    TFuncaoBibliotecaBase& operator=(const TFuncaoBibliotecaBase&) = delete;

    const char* Nome() const { return nome_; }
    bool Presente() const { return endereco_ != nullptr; }

protected:
    TFuncaoBibliotecaBase(TTabelaBiblioteca* tabela, const char* nome) : tabela_(tabela), nome_(nome)
    {
        tabela->Registra(this);
    }
    ~TFuncaoBibliotecaBase() = default;

    TTabelaBiblioteca* tabela_;
    const char* nome_;
    void* endereco_ = nullptr;

private:
    friend class TTabelaBiblioteca;
};

template <class R, class... Args> class TFuncaoBiblioteca<R(Args...)> : public TFuncaoBibliotecaBase {
public:
    TFuncaoBiblioteca(TTabelaBiblioteca* tabela, const char* nome) : TFuncaoBibliotecaBase(tabela, nome) {}

    // The function's answer; none (after the message) when the library lacks it.
    std::optional<R> operator()(Args... args) const
    {
        if (!endereco_) {
            tabela_->AvisaAusente(nome_);
            return std::nullopt;
        }
        return reinterpret_cast<R (*)(Args...)>(endereco_)(args...);
    }
};

// The call forms of the libraries whose every function answers an int result code, named
// once for the function tables that bind them.
struct TFormasCodigo {
    using Comando = TFuncaoBiblioteca<int()>;
    using Texto = TFuncaoBiblioteca<int(const char*)>;
    using Texto2 = TFuncaoBiblioteca<int(const char*, const char*)>;
    using Texto3 = TFuncaoBiblioteca<int(const char*, const char*, const char*)>;
    using Resposta = TFuncaoBiblioteca<int(char*)>;
    using Resposta2 = TFuncaoBiblioteca<int(char*, char*)>;
    using Status = TFuncaoBiblioteca<int(int*, int*, int*)>;
};
