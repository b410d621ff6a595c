#pragma once
// The life of the till process apart from its window: the process-wide objects made in
// their order, the printer library loaded when the screen shows, the login and the checks
// of the first activation, the recovery of a coupon left open, and the orderly end. The
// sale screen drives it from its handlers and answers through ITelaInicio; tests drive it
// with a recording screen and no widgets.
#include <QtCore/QString>

#include <functional>
#include <memory>

class TThreadImp2;

// What the start-up needs from the sale screen.
class ITelaInicio {
public:
    virtual ~ITelaInicio() = default;
    // Keys and mouse of the sale screen off (the checks) or on again.
    virtual void HabilitaTela(bool habilitada) = 0;
    // Focus PrimeiroCampo, bind the item grid to the sold items.
    virtual void PreparaVenda() = 0;
    virtual void IniciaTimerFoto() = 0;
    // The automatic report and DAV pass, started at the end of the start-up when it is on.
    virtual void IniciaTimerDAVRelGerencial() {}
    // The fuel station that works from its waiting room opens it once the till is ready.
    virtual void AbreSalaEspera() {}
};

class TInicioPdv {
public:
    // Waits of the start-up that tests shorten (the Farmácia Popular client's 2 s).
    using Espera = std::function<void(int milissegundos)>;

    TInicioPdv();
    ~TInicioPdv(); // stops and joins the item-sale thread when it is still running
    TInicioPdv(const TInicioPdv&) = delete;
    TInicioPdv& operator=(const TInicioPdv&) = delete;

    void DefineEspera(Espera espera) { espera_ = std::move(espera); }

    // CriaObjetosGlobais: false when the program must end (message shown, end requested).
    bool CriaObjetosGlobais();
    // SelecionaTurno: the fuel station's shift over table files (the caption's suffix);
    // false when the program ends (no shift chosen).
    bool SelecionaTurno(QString& sufixo);
    // FormShow: the printer library and the application's identity. An exception is shown
    // and false answered; the caller then asks the window to close.
    bool Exibe(const QString& titulo);
    // FormActivate: the login and the checks, once, while nobody is logged in.
    void PrimeiraAtivacao(ITelaInicio& tela);
    // FormClose: the thread stopped and joined; the screen's timers are the caller's.
    void Encerra();

    TThreadImp2* Thread() const { return thread_.get(); }

    // The checks of the first activation, in their order; each answers false when the
    // program ends.
    bool VerificaGerenciadoresTef();
    bool VerificaCaminhoIni();
    bool VerificaIdentidadeImpressora();
    void VerificaChaveEAD();
    bool VerificaMD5();
    void RegistraUltimaReducaoZ();
    void VerificaFarmaciaPopular();
    void RealizaAberturaDia();
    bool VerificaCupomPendente(ITelaInicio& tela);
    // After the cancellation of `cupom`: the restart, the items offered again, or nothing more
    // when the run before already ended for it. False when the sale screen is not to show the
    // cancellation's aftermath (the program ends, or the till is simply free).
    bool TrataCupomCancelado(const QString& cupom);

private:
    bool VerificacoesIniciais(ITelaInicio& tela);
    bool CriaDriverEBanco();
    void CriaBalanca();
    void CriaImpressoraCheque();

    std::unique_ptr<TThreadImp2> thread_;
    Espera espera_;
};

// Ends the program after a message (Alerta); every later step sees TerminoSolicitado().
bool EncerraComMensagem(const QString& texto, int tipo);
