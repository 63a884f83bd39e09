#include "membership/zov_cloud_save_binding.h"

#include "membership/cloudsave/zov_cloud_save.h"
#include "membership/membership_runtime.h"

void ZovCloudSaveBinding::Install() {
  ZovCloudSave::InstallHooks({
      .isConfigured = &MembershipRuntime::IsConfigured,
      .parentAccountId = &MembershipRuntime::ParentAccountId,
      .sessionRevision = &MembershipRuntime::ParentSessionRevision,
      .openCloudSave = &MembershipRuntime::OpenHorluneCloudSave,
  });
}
