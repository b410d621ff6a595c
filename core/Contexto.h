#pragma once
// The process-wide objects of the till (the original's global references), owned in one
// place: each is installed in creation order and freed in reverse by Libera(). Tests
// install their own (a fixed clock, a fake database, a scripted printer) the same way.
#include <functional>
#include <memory>
#include <vector>

class IClock;
class TFuncoesVorpane;
class TParamsEcf;
class TControlePDV;
class TProcUnic;
class TDmPdvFisc;
class TZuvImp;
class TTef;
class TColProdutos;
class TFarmaciaPopular;
class TEmpresa;
class TBalanca;

class TContexto {
public:
    TContexto();
    ~TContexto();
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;

    // The clock never goes missing: without an installed one the system clock answers.
    const IClock& relogio() const;
    void InstalaRelogio(std::unique_ptr<IClock> relogio);

    TFuncoesVorpane* funcoes() const { return funcoes_.get(); }
    void InstalaFuncoes(std::unique_ptr<TFuncoesVorpane> f);

    TParamsEcf* paramsEcf() const { return paramsEcf_.get(); }
    void InstalaParamsEcf(std::unique_ptr<TParamsEcf> p);

    TControlePDV* controlePDV() const { return controlePDV_.get(); }
    void InstalaControlePDV(std::unique_ptr<TControlePDV> c);
    TProcUnic* procUnic() const { return procUnic_.get(); }
    void InstalaProcUnic(std::unique_ptr<TProcUnic> p);
    TDmPdvFisc* dmPdvFisc() const { return dmPdvFisc_.get(); }
    void InstalaDmPdvFisc(std::unique_ptr<TDmPdvFisc> d);
    TZuvImp* impressoraFiscal() const { return impressoraFiscal_.get(); }
    void InstalaImpressoraFiscal(std::unique_ptr<TZuvImp> i);
    TTef* tef() const { return tef_.get(); }
    void InstalaTef(std::unique_ptr<TTef> t);
    // The sale queue: one object for the whole run, whose contents change.
    TColProdutos* colProdutos() const { return colProdutos_.get(); }
    void InstalaColProdutos(std::unique_ptr<TColProdutos> c);
    // Made at start-up only when ControlaFarmaciaPopular is on.
    TFarmaciaPopular* farmaciaPopular() const { return farmaciaPopular_.get(); }
    void InstalaFarmaciaPopular(std::unique_ptr<TFarmaciaPopular> f);
    // The configured company, read once at start-up (TDmPdvFisc::BuscaEmpresa).
    TEmpresa* empresa() const { return empresa_.get(); }
    void InstalaEmpresa(std::unique_ptr<TEmpresa> e);
    // The checkout scale, made at start-up only when UsaBalancaCheckOut is "S".
    TBalanca* balanca() const { return balanca_.get(); }
    void InstalaBalanca(std::unique_ptr<TBalanca> b);

    // Frees every installed object in the reverse order of installation.
    void Libera();

private:
    template <class T>
    void Instala(std::unique_ptr<T>& lugar, std::unique_ptr<T> objeto)
    {
        lugar = std::move(objeto);
        liberacao_.push_back([&lugar] { lugar.reset(); });
    }

    std::unique_ptr<IClock> relogioSistema_;
    std::unique_ptr<IClock> relogio_;
    std::unique_ptr<TFuncoesVorpane> funcoes_;
    std::unique_ptr<TParamsEcf> paramsEcf_;
    std::unique_ptr<TControlePDV> controlePDV_;
    std::unique_ptr<TProcUnic> procUnic_;
    std::unique_ptr<TDmPdvFisc> dmPdvFisc_;
    std::unique_ptr<TZuvImp> impressoraFiscal_;
    std::unique_ptr<TTef> tef_;
    std::unique_ptr<TColProdutos> colProdutos_;
    std::unique_ptr<TFarmaciaPopular> farmaciaPopular_;
    std::unique_ptr<TEmpresa> empresa_;
    std::unique_ptr<TBalanca> balanca_;
    std::vector<std::function<void()>> liberacao_;
};

// The context in force.
TContexto& Contexto();

// The original's references, by their names.
inline TFuncoesVorpane* Funcoes() { return Contexto().funcoes(); }
inline TParamsEcf* ParamsEcf() { return Contexto().paramsEcf(); }
inline TControlePDV* ControlePDV() { return Contexto().controlePDV(); }
inline TProcUnic* ProcUnic() { return Contexto().procUnic(); }
inline TDmPdvFisc* DmPdvFisc() { return Contexto().dmPdvFisc(); }
inline TZuvImp* ImpressoraFiscal() { return Contexto().impressoraFiscal(); }
inline TTef* Tef() { return Contexto().tef(); }
inline TColProdutos* ColProdutos() { return Contexto().colProdutos(); }
inline TFarmaciaPopular* FarmaciaPopular() { return Contexto().farmaciaPopular(); }
inline TEmpresa* Empresa() { return Contexto().empresa(); }
inline TBalanca* Balanca() { return Contexto().balanca(); }
