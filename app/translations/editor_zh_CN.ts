<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ConfigText</name>
    <message>
        <source>%1, point %2</source>
        <translation>%1，第 %2 点</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Spare</source>
        <translation>备用</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>ModuleType</name>
    <message>
        <source>Auto Start Module</source>
        <translation>自起动模块</translation>
    </message>
    <message>
        <source>AMF Module</source>
        <translation>带检测市电模块</translation>
    </message>
    <message>
        <source>Auto Start Module</source>
        <comment>module information</comment>
        <translation>自起动模块</translation>
    </message>
    <message>
        <source>AMF Module</source>
        <comment>module information</comment>
        <translation>市电检测自起动模块</translation>
    </message>
    <message>
        <source>an AMF Module of the %1</source>
        <translation>%1 的 AMF 模块</translation>
    </message>
    <message>
        <source>an Auto Start Module of the %1</source>
        <translation>%1 的自启动模块</translation>
    </message>
    <message>
        <source>no module type of either model</source>
        <translation>不属于任何型号的模块类型</translation>
    </message>
    <message>
        <source>module type code %1 (%2), not one of the %3</source>
        <translation>模块类型代码 %1（%2），不是 %3 的代码</translation>
    </message>
</context>
<context>
    <name>OptionLists</name>
    <message>
        <source>3 phase,4 wire</source>
        <translation>3相4线</translation>
    </message>
    <message>
        <source>2 phase,3 wire</source>
        <translation>2相3线</translation>
    </message>
    <message>
        <source>Single phase,2 wire</source>
        <translation>单相2线</translation>
    </message>
    <message>
        <source>3 phase,3 wire</source>
        <translation>3相3线</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英语</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>西班牙文</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>俄文</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>葡萄牙</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>土耳其</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>波兰语</translation>
    </message>
    <message>
        <source>French</source>
        <translation>法语</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>sender type</comment>
        <translation>不使用</translation>
    </message>
    <message>
        <source>User defined resistive type</source>
        <translation>自定义电阻型</translation>
    </message>
    <message>
        <source>VDO</source>
        <translation>VDO</translation>
    </message>
    <message>
        <source>KVH</source>
        <translation>KVH</translation>
    </message>
    <message>
        <source>KVD</source>
        <translation>KVD</translation>
    </message>
    <message>
        <source>CURTIS</source>
        <translation>CURTIS</translation>
    </message>
    <message>
        <source>DATCON</source>
        <comment>temperature sender</comment>
        <translation>DATCON</translation>
    </message>
    <message>
        <source>VOLVO-EC</source>
        <translation>VOLVO-EC</translation>
    </message>
    <message>
        <source>KVX</source>
        <translation>KVX</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>DATCON</source>
        <comment>oil pressure sender</comment>
        <translation>DATCON(10Bar电阻型)</translation>
    </message>
    <message>
        <source>Indication</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>input or output function</comment>
        <translation>未使用</translation>
    </message>
    <message>
        <source>High Temperature input</source>
        <translation>温度高报警输入</translation>
    </message>
    <message>
        <source>Low oil pressure warning input</source>
        <translation>油压低报警输入</translation>
    </message>
    <message>
        <source>Auxiliary warning</source>
        <translation>外部告警输入</translation>
    </message>
    <message>
        <source>Auxiliary shutdown</source>
        <translation>外部停机输入</translation>
    </message>
    <message>
        <source>High Temperature stop input</source>
        <translation>温度过高时散热停机</translation>
    </message>
    <message>
        <source>Generator breaker open</source>
        <translation>发电合闸状态输入</translation>
    </message>
    <message>
        <source>Mains breaker open</source>
        <translation>市电合闸状态输入</translation>
    </message>
    <message>
        <source>Inhibit high temperature stop</source>
        <translation>温度高停机禁止</translation>
    </message>
    <message>
        <source>Inhibit low oil pressure stop</source>
        <translation>油压低停机禁止</translation>
    </message>
    <message>
        <source>Remote start</source>
        <translation>远端开机输入</translation>
    </message>
    <message>
        <source>Fuel level warn</source>
        <translation>燃油位低警告输入</translation>
    </message>
    <message>
        <source>Coolant level warn</source>
        <translation>冷却液位低警告输入</translation>
    </message>
    <message>
        <source>Fuel level shutdown</source>
        <translation>燃油位低停机输入</translation>
    </message>
    <message>
        <source>Coolant level shutdown</source>
        <translation>冷却液位低停机输入</translation>
    </message>
    <message>
        <source>Inhibit start auto</source>
        <translation>自动开机禁止</translation>
    </message>
    <message>
        <source>Remote control mode</source>
        <translation>远程控制模式</translation>
    </message>
    <message>
        <source>Panel Lock</source>
        <translation>面板按键禁止</translation>
    </message>
    <message>
        <source>Close to activate</source>
        <translation>闭合有效</translation>
    </message>
    <message>
        <source>Open to activate</source>
        <translation>断开有效</translation>
    </message>
    <message>
        <source>Common alarm</source>
        <translation>公共报警输出</translation>
    </message>
    <message>
        <source>Energized to stop</source>
        <translation>得电停机控制</translation>
    </message>
    <message>
        <source>Idle control</source>
        <translation>怠速控制</translation>
    </message>
    <message>
        <source>Preheat control</source>
        <translation>预热控制</translation>
    </message>
    <message>
        <source>Close Generator</source>
        <translation>发电合闸</translation>
    </message>
    <message>
        <source>Close mains</source>
        <translation>市电合闸</translation>
    </message>
    <message>
        <source>Open ATS</source>
        <translation>分闸</translation>
    </message>
    <message>
        <source>Raise speed enegised</source>
        <translation>升速控制</translation>
    </message>
    <message>
        <source>Drop speed enegised</source>
        <translation>降速控制</translation>
    </message>
    <message>
        <source>Generator run output</source>
        <translation>机组运行输出</translation>
    </message>
    <message>
        <source>Fuel pump control</source>
        <translation>燃油泵控制</translation>
    </message>
    <message>
        <source>High speed control</source>
        <translation>高速控制</translation>
    </message>
    <message>
        <source>In auto mode</source>
        <translation>系统在自动模式</translation>
    </message>
    <message>
        <source>Shutdown alarm</source>
        <translation>停机报警输出</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>maintenance action</comment>
        <translation>无效</translation>
    </message>
    <message>
        <source>Mains closed</source>
        <translation>市电合闸</translation>
    </message>
    <message>
        <source>Mains closed input</source>
        <translation>市电合闸状态输入</translation>
    </message>
</context>
<context>
    <name>TypedValue</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>%1 to %2 %3</source>
        <translation>%1 至 %2 %3</translation>
    </message>
    <message>
        <source>"%1" is no number. Type a value from %2.</source>
        <translation>“%1”不是数字。请输入 %2 之间的值。</translation>
    </message>
    <message>
        <source>%1 goes in steps of 0.1. Type a value from %2.</source>
        <translation>%1 的步长为 0.1。请输入 %2 之间的值。</translation>
    </message>
    <message>
        <source>%1 goes in whole steps. Type a value from %2.</source>
        <translation>%1 只能是整数。请输入 %2 之间的值。</translation>
    </message>
    <message>
        <source>%1 lies outside %2.</source>
        <translation>%1 超出 %2 的范围。</translation>
    </message>
</context>
<context>
    <name>ValueChanges</name>
    <message>
        <source>refused by the editor</source>
        <translation>被编辑器拒绝</translation>
    </message>
    <message>
        <source>not part of a configuration, which carries 0 here</source>
        <translation>不属于配置，配置中此处为 0</translation>
    </message>
    <message>
        <source>a setting of the QDX7200U/E only</source>
        <translation>仅 QDX7200U/E 有此设置</translation>
    </message>
    <message>
        <source>curve resistances are kept in whole ohms</source>
        <translation>曲线电阻按整欧姆保存</translation>
    </message>
    <message>
        <source>the sender is "Not used", so its curve is 0</source>
        <translation>传感器为“不使用”，其曲线为 0</translation>
    </message>
    <message>
        <source>0 poles is shown and kept as 4</source>
        <translation>极数 0 显示并保存为 4</translation>
    </message>
    <message>
        <source>the module type is kept as model x 10 + type</source>
        <translation>模块类型按“型号 x 10 + 类型”保存</translation>
    </message>
    <message>
        <source>parameter %1, %2: %3</source>
        <extracomment>One line of the list of values not taken: %1 parameter number, %2 caption, %3 value</extracomment>
        <translation>参数 %1，%2：%3</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>另有 %n 项</numerusform>
        </translation>
    </message>
    <message>
        <source>These values of the file were not taken; their controls keep what they showed before:
%1</source>
        <translation>文件的以下数值未被接受，相应控件保持原来的显示：
%1</translation>
    </message>
    <message>
        <source>These values of the controller were not taken; their controls keep what they showed before:
%1</source>
        <translation>控制器的以下数值未被接受，相应控件保持原来的显示：
%1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>qdx::EditConfigPage</name>
    <message>
        <source> Module </source>
        <translation>  模块  </translation>
    </message>
    <message>
        <source>   Misc   </source>
        <translation>  杂项  </translation>
    </message>
    <message>
        <source>Inputs/Outputs  </source>
        <translation>  输入/输出　</translation>
    </message>
    <message>
        <source>  Timers  </source>
        <translation>  定时器  </translation>
    </message>
    <message>
        <source> Threshold  </source>
        <translation>  阈值  </translation>
    </message>
    <message>
        <source>Engine  Run</source>
        <translation>  发电机运行  </translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>  维护  </translation>
    </message>
    <message>
        <source>Module power on </source>
        <translation>上电模式选择</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>模块类型</translation>
    </message>
    <message>
        <source>Module Address</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>AC options</source>
        <translation>交流选项</translation>
    </message>
    <message>
        <source>AC System</source>
        <translation>交流系统</translation>
    </message>
    <message>
        <source>Starting options</source>
        <translation>起动选项</translation>
    </message>
    <message>
        <source>Number of start attempts</source>
        <translation>起动尝试次数</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Module language</source>
        <translation>模块语言</translation>
    </message>
    <message>
        <source>Sensing options</source>
        <translation>机组选项</translation>
    </message>
    <message>
        <source>Magnetic pickup</source>
        <translation>转速传感器</translation>
    </message>
    <message>
        <source>flywheel teeth</source>
        <translation>飞轮齿数</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>发电机</translation>
    </message>
    <message>
        <source>Poles</source>
        <translation>极数</translation>
    </message>
    <message>
        <source>Load current</source>
        <translation>发电机电流</translation>
    </message>
    <message>
        <source>CT primary (L1,L2,L3)</source>
        <translation>电流互感器一次电流(L1,L2,L3)</translation>
    </message>
    <message>
        <source>Generator full load rating</source>
        <translation>发电机满载额定电流</translation>
    </message>
    <message>
        <source>Crank disconnect</source>
        <translation>起动成功条件选择</translation>
    </message>
    <message>
        <source>Analogue inputs</source>
        <translation>  模拟量输入</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <translation>发动机温度</translation>
    </message>
    <message>
        <source>Loop Curve</source>
        <translation>查看曲线</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Look Curve</source>
        <translation>查看曲线</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Open the temperature sensors</source>
        <translation>温度传感器开路动作</translation>
    </message>
    <message>
        <source>Open the oil pressure sensors</source>
        <translation>油压传感器开路动作</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>有效方式</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>输入%1</translation>
    </message>
    <message>
        <source>Digital outputs</source>
        <translation>  开关量输出</translation>
    </message>
    <message>
        <source>Relay outputs</source>
        <translation>模块继电器输出</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>输出%1</translation>
    </message>
    <message>
        <source>Start Timers</source>
        <translation>  开机定时器</translation>
    </message>
    <message>
        <source>Load/Stopping Timers</source>
        <translation>  带载/停机定时器</translation>
    </message>
    <message>
        <source>Threshold 1</source>
        <translation>  阈值1</translation>
    </message>
    <message>
        <source>Threshold 2</source>
        <translation>  阈值2</translation>
    </message>
    <message>
        <source>Engine Hours Run</source>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Hours run</source>
        <translation>设置发电机运行时间</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>Set number of starts to</source>
        <translation>设置起动次数</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <translation>发电机电能</translation>
    </message>
    <message>
        <source>Set Generator energy to</source>
        <translation>设置发电机电能</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Mins</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>kwh</source>
        <translation>千瓦时</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Current module reading</source>
        <translation>当前模块</translation>
    </message>
    <message>
        <source>Maintenance set</source>
        <translation>维护</translation>
    </message>
    <message>
        <source>Maintenance Action</source>
        <translation>维护动作</translation>
    </message>
    <message>
        <source>Next Maintenance Time</source>
        <translation>下次维护时间</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>When maintenance action type is set to "Not used" maintenance reset.</source>
        <translation>当保养动作类型设置为“无效”时保养复位。</translation>
    </message>
    <message>
        <source>Digital inputs</source>
        <comment>tab</comment>
        <translation>  开关量输入</translation>
    </message>
    <message>
        <source>Digital inputs</source>
        <comment>frame</comment>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Double-click to type the value (or press Enter on the scroll bar)</source>
        <translation>双击可输入数值（或在滚动条上按回车键）</translation>
    </message>
</context>
<context>
    <name>qdx::EditorModel</name>
    <message>
        <source>Current</source>
        <translation>当前</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Generator frequency</source>
        <translation>发电频率</translation>
    </message>
    <message>
        <source>Magnetic pickup</source>
        <translation>转速传感器</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Stop mode</source>
        <translation>停机模式</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>Auto mode</source>
        <translation>自动模式</translation>
    </message>
</context>
<context>
    <name>qdx::ParameterTable</name>
    <message>
        <source>Calibration coefficient</source>
        <translation>校准系数</translation>
    </message>
    <message>
        <source>Temperature curve resistance</source>
        <translation>温度曲线电阻</translation>
    </message>
    <message>
        <source>Temperature curve temperature</source>
        <translation>温度曲线温度</translation>
    </message>
    <message>
        <source>Oil pressure curve resistance</source>
        <translation>油压曲线电阻</translation>
    </message>
    <message>
        <source>Oil pressure curve pressure</source>
        <translation>油压曲线压力</translation>
    </message>
    <message>
        <source>Fuel level curve resistance</source>
        <translation>燃油位曲线电阻</translation>
    </message>
    <message>
        <source>Fuel level curve level</source>
        <translation>燃油位曲线液位</translation>
    </message>
    <message>
        <source>Mains Normal Delay</source>
        <translation>市电正常延时</translation>
    </message>
    <message>
        <source>Mains Abnormal Delay</source>
        <translation>市电异常延时</translation>
    </message>
    <message>
        <source>Mains Under Volts</source>
        <translation>市电欠压</translation>
    </message>
    <message>
        <source>Mains Over Volts</source>
        <translation>市电过压</translation>
    </message>
    <message>
        <source>Transfer rest Delay</source>
        <translation>开关转换间隔延时</translation>
    </message>
    <message>
        <source>Start Delay</source>
        <translation>开机延时</translation>
    </message>
    <message>
        <source>Stop Delay</source>
        <translation>停机延时</translation>
    </message>
    <message>
        <source>Number of start attempts</source>
        <translation>起动尝试次数</translation>
    </message>
    <message>
        <source>Preheat Time</source>
        <translation>预热时间</translation>
    </message>
    <message>
        <source>Cranking Delay</source>
        <translation>起动时间</translation>
    </message>
    <message>
        <source>Crank rest time</source>
        <translation>起动间隔时间</translation>
    </message>
    <message>
        <source>Safety on delay</source>
        <translation>安全运行延时</translation>
    </message>
    <message>
        <source>Start Idle Delay</source>
        <translation>开机怠速延时</translation>
    </message>
    <message>
        <source>Warm Up Delay</source>
        <translation>暖机延时</translation>
    </message>
    <message>
        <source>Cooling Delay</source>
        <translation>散热延时</translation>
    </message>
    <message>
        <source>Stop Idle Delay</source>
        <translation>停机怠速延时</translation>
    </message>
    <message>
        <source>ETS solenoid hold time</source>
        <translation>得电停机保持时间</translation>
    </message>
    <message>
        <source>Fail to stop delay</source>
        <translation>停机失败延时</translation>
    </message>
    <message>
        <source>Breaker Close Pulse</source>
        <translation>合闸脉冲时间</translation>
    </message>
    <message>
        <source>Magnetic pickup</source>
        <translation>转速传感器齿数</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>发电机极数</translation>
    </message>
    <message>
        <source>Gens transient Delay</source>
        <translation>发电异常延时</translation>
    </message>
    <message>
        <source>Generator Over Volts</source>
        <translation>发电过压</translation>
    </message>
    <message>
        <source>Generator Under Volts</source>
        <translation>发电欠压</translation>
    </message>
    <message>
        <source>Engine Under Speed</source>
        <translation>发动机欠速</translation>
    </message>
    <message>
        <source>Engine Over Speed</source>
        <translation>发动机超速</translation>
    </message>
    <message>
        <source>Generator Under Frequency</source>
        <translation>发电欠频</translation>
    </message>
    <message>
        <source>Generator Over Frequency</source>
        <translation>发电过频</translation>
    </message>
    <message>
        <source>High Temperature</source>
        <translation>高温</translation>
    </message>
    <message>
        <source>Low Oil pressure</source>
        <translation>低油压</translation>
    </message>
    <message>
        <source>Low Fuel level</source>
        <translation>燃油位低</translation>
    </message>
    <message>
        <source>Speed lose Delay</source>
        <translation>转速信号丢失延时</translation>
    </message>
    <message>
        <source>Fuel pump off</source>
        <translation>燃油泵关闭</translation>
    </message>
    <message>
        <source>Digital input 1 active level</source>
        <translation>开关量输入1有效方式</translation>
    </message>
    <message>
        <source>Digital input 2 active level</source>
        <translation>开关量输入2有效方式</translation>
    </message>
    <message>
        <source>Digital input 3 active level</source>
        <translation>开关量输入3有效方式</translation>
    </message>
    <message>
        <source>Digital input 4 active level</source>
        <translation>开关量输入4有效方式</translation>
    </message>
    <message>
        <source>Digital input 5 active level</source>
        <translation>开关量输入5有效方式</translation>
    </message>
    <message>
        <source>Charge alternator failure</source>
        <translation>充电失败</translation>
    </message>
    <message>
        <source>Battery Over Voltage</source>
        <translation>电池过压</translation>
    </message>
    <message>
        <source>Battery Under Voltage</source>
        <translation>电池欠压</translation>
    </message>
    <message>
        <source>Fuel pump on</source>
        <translation>燃油泵开启</translation>
    </message>
    <message>
        <source>Open the temperature sensors</source>
        <translation>温度传感器开路动作</translation>
    </message>
    <message>
        <source>Open the oil pressure sensors</source>
        <translation>油压传感器开路动作</translation>
    </message>
    <message>
        <source>CT primary (L1,L2,L3)</source>
        <translation>电流互感器一次电流(L1,L2,L3)</translation>
    </message>
    <message>
        <source>Generator full load rating</source>
        <translation>发电机满载额定电流</translation>
    </message>
    <message>
        <source>Percentage overcurrent</source>
        <translation>过流百分比</translation>
    </message>
    <message>
        <source>Overcurrent Delay</source>
        <translation>过流延时</translation>
    </message>
    <message>
        <source>Next Maintenance Time</source>
        <translation>下次维护时间</translation>
    </message>
    <message>
        <source>Maintenance Action</source>
        <translation>维护动作</translation>
    </message>
    <message>
        <source>Relay output 1</source>
        <translation>继电器输出1</translation>
    </message>
    <message>
        <source>Relay output 2</source>
        <translation>继电器输出2</translation>
    </message>
    <message>
        <source>Relay output 3</source>
        <translation>继电器输出3</translation>
    </message>
    <message>
        <source>Relay output 4</source>
        <translation>继电器输出4</translation>
    </message>
    <message>
        <source>Digital input 1 function</source>
        <translation>开关量输入1功能</translation>
    </message>
    <message>
        <source>Digital input 1 delay</source>
        <translation>开关量输入1延时</translation>
    </message>
    <message>
        <source>Digital input 2 function</source>
        <translation>开关量输入2功能</translation>
    </message>
    <message>
        <source>Digital input 2 delay</source>
        <translation>开关量输入2延时</translation>
    </message>
    <message>
        <source>Digital input 3 function</source>
        <translation>开关量输入3功能</translation>
    </message>
    <message>
        <source>Digital input 3 delay</source>
        <translation>开关量输入3延时</translation>
    </message>
    <message>
        <source>Digital input 4 function</source>
        <translation>开关量输入4功能</translation>
    </message>
    <message>
        <source>Digital input 4 delay</source>
        <translation>开关量输入4延时</translation>
    </message>
    <message>
        <source>Digital input 5 function</source>
        <translation>开关量输入5功能</translation>
    </message>
    <message>
        <source>Digital input 5 delay</source>
        <translation>开关量输入5延时</translation>
    </message>
    <message>
        <source>Inhibit WTH STOP</source>
        <translation>温度高停机禁止</translation>
    </message>
    <message>
        <source>Inhibit OPL STOP</source>
        <translation>油压低停机禁止</translation>
    </message>
    <message>
        <source>Module power on </source>
        <translation>上电模式选择</translation>
    </message>
    <message>
        <source>Module Address</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>Module language</source>
        <translation>模块语言</translation>
    </message>
    <message>
        <source>Crank disconnect</source>
        <translation>起动成功条件选择</translation>
    </message>
    <message>
        <source>Crank disconnect on magnetic pickup</source>
        <translation>转速起动成功</translation>
    </message>
    <message>
        <source>Crank disconnect on generator frequency</source>
        <translation>发电频率起动成功</translation>
    </message>
    <message>
        <source>Crank disconnect on oil press.</source>
        <translation>油压起动成功</translation>
    </message>
    <message>
        <source>AC System</source>
        <translation>交流系统</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <translation>发动机温度</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Module Type</source>
        <translation>模块类型</translation>
    </message>
</context>
</TS>